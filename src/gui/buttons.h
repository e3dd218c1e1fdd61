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

}  // namespace corvane
