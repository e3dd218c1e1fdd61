#pragma once

#include <QDialog>
#include <QHBoxLayout>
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

// The OK and Cancel buttons at a dialog's foot, to the right: OK is the
// default button and runs `okClick`, Cancel rejects the dialog.
template <typename Dialog>
QHBoxLayout* OkCancelRow(Dialog* dialog, const char* okName, const char* cancelName,
                         void (Dialog::*okClick)()) {
  auto* ok = Button(okName, "OK", "", dialog);
  ok->setDefault(true);
  auto* cancel = Button(cancelName, "Cancel", "", dialog);
  QObject::connect(ok, &QPushButton::clicked, dialog, okClick);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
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
