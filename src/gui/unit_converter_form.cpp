#include "gui/unit_converter_form.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/buttons.h"
#include "gui/centre.h"
#include "gui/qt_text.h"
#include "shell/prompts.h"

namespace corvane {

TUnitConverterForm::TUnitConverterForm(Converter id, int displayMode, Prompts& prompts,
                                       QWidget* parent)
    : QDialog(parent), id_(id), displayMode_(displayMode), prompts_(prompts) {
  const ConverterKind& kind = ConverterKindOf(id);
  setObjectName(kind.formName);
  setWindowTitle(kind.caption);

  auto* inputs = new QFormLayout;
  Edit1_ = new QLineEdit(kInitialDensity, this);
  Edit1_->setObjectName("Edit1");
  auto* densityLabel = new QLabel(Q(ShownCaption(kind.densityCaption, displayMode)), this);
  densityLabel->setObjectName("Label1");
  inputs->addRow(densityLabel, Edit1_);
  // Any change of the density empties the result; the diameter's does not.
  connect(Edit1_, &QLineEdit::textChanged, this, [this] { Edit_to_->clear(); });
  if (kind.hasDiameter) {
    Edit2_ = new QLineEdit(this);
    Edit2_->setObjectName("Edit2");
    auto* diameterLabel = new QLabel(kDiameterCaption, this);
    diameterLabel->setObjectName("Label2");
    inputs->addRow(diameterLabel, Edit2_);
  }

  auto* RadioGroup1 = new QGroupBox("Options", this);
  RadioGroup1->setObjectName("RadioGroup1");
  auto* optionLayout = new QVBoxLayout(RadioGroup1);
  for (int option = 0; option < 2; ++option) {
    options_[option] =
        new QRadioButton(Q(ShownCaption(kind.options[option].text, displayMode)), RadioGroup1);
    options_[option]->setObjectName(QString("RadioGroup1_%1").arg(option));
    optionLayout->addWidget(options_[option]);
    connect(options_[option], &QRadioButton::toggled, this, [this, option](bool on) {
      if (on) applyOption(option);
    });
  }

  Label_U1_ = new QLabel(this);
  Label_U1_->setObjectName("Label_U1");
  Label_U2_ = new QLabel(this);
  Label_U2_->setObjectName("Label_U2");
  Edit_from_ = new QLineEdit(this);
  Edit_from_->setObjectName("Edit_from");
  Edit_from_->installEventFilter(this);
  Edit_to_ = new QLineEdit(this);
  Edit_to_->setObjectName("Edit_to");
  Edit_to_->setReadOnly(true);
  auto* go = Button("Button_Go1", "=", "", this);
  go->setDefault(true);
  go->setFixedWidth(go->fontMetrics().horizontalAdvance("==") + 24);
  connect(go, &QPushButton::clicked, this, &TUnitConverterForm::Button_Go1Click);
  auto* conversion = new QGridLayout;
  conversion->addWidget(Label_U1_, 0, 0);
  conversion->addWidget(Label_U2_, 0, 2);
  conversion->addWidget(Edit_from_, 1, 0);
  conversion->addWidget(go, 1, 1);
  conversion->addWidget(Edit_to_, 1, 2);
  conversion->setColumnStretch(0, 1);
  conversion->setColumnStretch(2, 1);

  auto* hint = new QLabel(kind.hint, this);
  hint->setObjectName("Label_hint");
  auto* close = Button("BitBtn1", "Close", "", this);
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(hint);
  bottom->addStretch();
  bottom->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(inputs);
  layout->addWidget(RadioGroup1);
  layout->addLayout(conversion);
  layout->addSpacing(8);
  layout->addLayout(bottom);

  options_[0]->setChecked(true);
  applyOption(0);
  resize(sizeHint().expandedTo(QSize(560, 0)));
  CentreOnScreen(this);
}

void TUnitConverterForm::applyOption(int option) {
  option_ = option;
  const ConverterOption& captions = ConverterKindOf(id_).options[option];
  Label_U1_->setText(Q(ShownCaption(captions.inputCaption, displayMode_)));
  Label_U2_->setText(Q(ShownCaption(captions.resultCaption, displayMode_)));
  Edit_from_->clear();
  Edit_to_->clear();
}

// A click into the input empties the result.
bool TUnitConverterForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit_from_ && event->type() == QEvent::MouseButtonPress) Edit_to_->clear();
  return QDialog::eventFilter(watched, event);
}

void TUnitConverterForm::Button_Go1Click() {
  ConverterFields fields;
  fields.Edit1 = S(Edit1_->text());
  if (Edit2_) fields.Edit2 = S(Edit2_->text());
  fields.Edit_from = S(Edit_from_->text());
  fields.option = option_;
  ConversionOutcome outcome = Convert(id_, fields);
  eStr_ = outcome.check.status.text();
  if (!outcome.check.ok()) {
    if (auto* field = findChild<QWidget*>(Q(outcome.check.location.control))) field->setFocus();
    prompts_.showError(eStr_);
    return;
  }
  Edit_to_->setText(Q(outcome.result));
}

}  // namespace corvane
