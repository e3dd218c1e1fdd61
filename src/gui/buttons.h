#pragma once

#include <QPushButton>

namespace corvane {

// A push button with its object name (the control's name) and its hint as
// tool tip.
inline QPushButton* Button(const char* name, const char* text, const char* hint, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  if (*hint) button->setToolTip(hint);
  return button;
}

// Enables or disables a button; while disabled its tool tip says why, after
// the button's own hint.
inline void SetAvailable(QPushButton* button, bool available, const char* reason) {
  if (!button->property("hint").isValid()) button->setProperty("hint", button->toolTip());
  QString hint = button->property("hint").toString();
  button->setEnabled(available);
  button->setToolTip(available ? hint : hint + "\n(" + reason + ")");
}

}  // namespace corvane
