#include "gui/title_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/centre.h"

namespace corvane {

TTitleForm::TTitleForm(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
  setObjectName("TTitleForm");
  auto* name = new QLabel("Corvane", this);
  QFont large = name->font();
  large.setPointSize(36);
  large.setBold(true);
  name->setFont(large);
  auto* go = new QPushButton("Go", this);
  go->setObjectName("BT_Go");
  go->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("BT_Cancel");
  connect(go, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(go);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(40, 30, 40, 20);
  for (QLabel* label :
       {name, new QLabel("-- A Simulation Program for Indoor SVOCs", this),
        new QLabel("Version 1.0", this), new QLabel("Made by the Corvane developers", this)}) {
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
  }
  layout->addSpacing(20);
  layout->addLayout(buttons);
  adjustSize();
  CentreOnScreen(this);
}

}  // namespace corvane
