#pragma once

#include <QDialog>

namespace corvane {

// The title screen: "Go" goes on with the start-up, Cancel ends the program.
class TTitleForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTitleForm(QWidget* parent = nullptr);
};

}  // namespace corvane
