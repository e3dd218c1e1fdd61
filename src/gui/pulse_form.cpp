#include "gui/pulse_form.h"

#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "calculators/pulse_to_model.h"
#include "calculators/unit_converters.h"
#include "gui/buttons.h"
#include "gui/centre.h"
#include "gui/grid_view.h"
#include "gui/qt_text.h"
#include "shell/prompts.h"

namespace corvane {
namespace {

// The dialog of "Add to model...": which class the pulses copy.
std::optional<ParticleClassRef> ChooseTemplate(const ModelDocument& document, int pulses,
                                               QWidget* parent) {
  const std::vector<ParticleClassRef> classes = AirborneClasses(document);
  QDialog dialog(parent);
  dialog.setObjectName("TPulseClassForm");
  dialog.setWindowTitle("Add the pulse schedule to the model");
  auto* text = new QLabel(
      Q("Each of the " + std::to_string(pulses) +
        " pulses becomes a new airborne particle class in pulse release mode: a copy of the "
        "class chosen here (its diameter, partition, density and other rows), with the "
        "pulse's release time and initial concentration, named after it with a running "
        "number."),
      &dialog);
  text->setWordWrap(true);
  auto* list = new QListWidget(&dialog);
  list->setObjectName("LB_classes");
  for (ParticleClassRef ref : classes)
    list->addItem(Q(ClassLabel(document, ref)));
  list->setCurrentRow(0);
  auto* ok = Button("BitBtn_OK", "OK", "", &dialog);
  ok->setDefault(true);
  auto* cancel = Button("BitBtn_Cancel", "Cancel", "", &dialog);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(text);
  layout->addWidget(new QLabel("Template particle class:", &dialog));
  layout->addWidget(list);
  layout->addLayout(buttons);
  dialog.resize(460, 280);
  CentreOnScreen(&dialog);
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
  return classes[list->currentRow()];
}

}  // namespace

TPulseForm::TPulseForm(int displayMode, Prompts& prompts, Session* session, QWidget* parent)
    : QDialog(parent),
      displayMode_(displayMode),
      prompts_(prompts),
      session_(session),
      grid_(EmptyScheduleGrid(displayMode)) {
  setObjectName("TPulseForm");
  setWindowTitle(kPulseCaption);

  auto* parameters = new QGroupBox("Enter parameters for episodic PM source", this);
  parameters->setObjectName("GroupBox1");
  auto* form = new QFormLayout(parameters);
  for (int field = 0; field < 5; ++field) {
    Edit_[field] = new QLineEdit(parameters);
    Edit_[field]->setObjectName(QString("Edit%1").arg(field + 1));
    const char* caption = kPulseFieldCaptions[field];
    auto* label =
        new QLabel(Q(field == 0 ? ShownCaption(caption, displayMode) : caption), parameters);
    label->setObjectName(QString("Label%1").arg(field + 1));
    form->addRow(label, Edit_[field]);
  }
  ComboBox1_ = new QComboBox(parameters);
  ComboBox1_->setObjectName("ComboBox1");
  for (int count : kPulseCounts)
    ComboBox1_->addItem(QString::number(count));
  ComboBox1_->setCurrentIndex(0);
  form->addRow("Number of pulse releases", ComboBox1_);

  auto* calc = Button("BT_calc", "Calculate", "", this);
  calc->setDefault(true);
  connect(calc, &QPushButton::clicked, this, &TPulseForm::BT_calcClick);
  Label7_ = new QLabel(this);
  Label7_->setObjectName("Label7");
  auto* calcRow = new QHBoxLayout;
  calcRow->addWidget(calc);
  calcRow->addWidget(Label7_, 1);

  auto* schedule = new QGroupBox("Pulse release schedule", this);
  schedule->setObjectName("GroupBox2");
  StringGrid1_ = NewGrid("StringGrid1", GridStyle::Component, schedule);
  StringGrid1_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  (new QVBoxLayout(schedule))->addWidget(StringGrid1_);
  ShowGrid(grid_, StringGrid1_, GridStyle::Component, 3);
  StringGrid1_->resizeColumnsToContents();
  StringGrid1_->horizontalHeader()->setStretchLastSection(true);
  StringGrid1_->setFixedHeight(StringGrid1_->verticalHeader()->defaultSectionSize() *
                                   kScheduleRows +
                               2 * StringGrid1_->frameWidth());

  auto* copyAll = Button("BitBtn3", "Copy All", "Copy the schedule to the clipboard", this);
  copyAll->setAutoDefault(false);
  connect(copyAll, &QPushButton::clicked, this, &TPulseForm::BitBtn3Click);
  auto* addToModel =
      Button("BT_AddToModel", "Add to model...",
             "Add one airborne particle class in pulse release mode per pulse, copied from a class "
             "of the model",
             this);
  addToModel->setAutoDefault(false);
  addToModel->setVisible(session_ != nullptr);
  connect(addToModel, &QPushButton::clicked, this, &TPulseForm::addToModelClick);
  auto* close = Button("BitBtn2", "Close", "", this);
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copyAll);
  buttons->addWidget(addToModel);
  buttons->addStretch();
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(parameters);
  layout->addLayout(calcRow);
  layout->addWidget(schedule);
  layout->addLayout(buttons);
  resize(sizeHint().expandedTo(QSize(520, 0)));
  CentreOnScreen(this);
}

void TPulseForm::BT_calcClick() {
  PulseFields fields;
  for (int field = 0; field < 5; ++field)
    fields.Edit[field] = S(Edit_[field]->text());
  fields.nPulses = kPulseCounts[ComboBox1_->currentIndex()];
  CheckOutcome check = CheckPulseFields(fields);
  eStr_ = check.status.text();
  if (!check.ok()) {
    if (auto* field = findChild<QWidget*>(Q(check.location.control))) field->setFocus();
    prompts_.showError(eStr_);
    return;
  }
  Label7_->setText(kCalculating);
  Label7_->repaint();
  schedule_ = ComputePulseSchedule(fields);
  WriteSchedule(grid_, *schedule_);
  ShowGrid(grid_, StringGrid1_, GridStyle::Component, 3);
  StringGrid1_->resizeColumnsToContents();
  Label7_->clear();
}

void TPulseForm::BitBtn3Click() {
  std::string text;
  Status status = CopySchedule(grid_, text);
  if (!status.ok()) {
    prompts_.showMessage(status.text());
    return;
  }
  QGuiApplication::clipboard()->setText(Q(text));
}

void TPulseForm::addToModelClick() {
  if (!session_) return;
  if (!schedule_) {
    prompts_.showMessage("Calculate a pulse release schedule first.");
    return;
  }
  ModelDocument document = session_->document();
  if (AirborneClasses(document).empty()) {
    prompts_.showMessage(
        "The model has no airborne particle class to copy. Add one on the page \"Airborne "
        "particles\" first: the pulses take its diameter, partition, density and other rows.");
    return;
  }
  std::optional<ParticleClassRef> ref = ChooseTemplate(document, schedule_->nPulses, this);
  if (!ref) return;
  if (std::string mismatch = ScheduleMismatch(document, *ref, *schedule_); !mismatch.empty())
    if (!prompts_.confirm(mismatch + "\rThe classes will not hold the target concentration. " +
                          "Add them anyway?"))
      return;
  std::vector<std::string> names;
  if (Status status = AddScheduleToModel(document, *ref, *schedule_, &names); !status.ok()) {
    prompts_.showError(status.text());
    return;
  }
  session_->edit() = std::move(document);
  changedTables_.push_back(ref->table);
  const ComponentTable& table = session_->document().table(ref->table);
  prompts_.showInformation(std::to_string(names.size()) + " particle classes added to " +
                           table.kind().title + ": \"" + names.front() + "\" to \"" + names.back() +
                           "\".\rThe template \"" + table.name(ref->column) +
                           "\" stays in the model; delete it if it served only as the template.");
}

}  // namespace corvane
