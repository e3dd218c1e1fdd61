/*
 * Builds a dialog that edits one empirical source as a model choice, a name and three parameter
 * texts. The combo box lists EmpiricalModels in order, so its current index is the model number
 * that the editor functions use. showFields draws an EmpiricalFields value into the widgets and
 * readFields reads the same value back. Picking a model replaces the fields with
 * ApplyEmpiricalModel's result and loads that model's notes page from the system folder.
 * setTransferTexts fills the dialog from a column's texts, and OK checks the fields, stores the
 * gathered texts and accepts only when the check passes.
 */
#include "gui/src0_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "gui/buttons.h"
#include "gui/centre.h"
#include "gui/qt_text.h"
#include "shell/help_pages.h"
#include "shell/prompts.h"

namespace corvane {
namespace {

// The object name matters: okClick finds the widget to focus by the control name that
// CheckEmpiricalFields reports.
QLineEdit* Field(const char* name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setMinimumWidth(160);
  return field;
}

QLabel* Label(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

TSrc0Form::TSrc0Form(int displayMode, std::filesystem::path systemFolder, Prompts& prompts,
                     QWidget* parent)
    : QDialog(parent),
      displayMode_(displayMode),
      systemFolder_(std::move(systemFolder)),
      prompts_(prompts) {
  setObjectName("TSrc0Form");
  setWindowTitle("Empirical Source Models");
  CB_model_ = new QComboBox(this);
  CB_model_->setObjectName("CB_model");
  for (const EmpiricalModel& model : EmpiricalModels())
    CB_model_->addItem(model.entry);
  // activated fires only on a choice by the user, not on the setCurrentIndex call in showFields,
  // so drawing fields never re-enters modelPicked.
  connect(CB_model_, &QComboBox::activated, this, &TSrc0Form::modelPicked);

  Edit_name_ = Field("Edit_name", this);
  Edit_p1_ = Field("Edit_p1", this);
  Edit_p2_ = Field("Edit_p2", this);
  Edit_p3_ = Field("Edit_p3", this);
  Label_p1_ = Label("Label_p1", "", this);
  Label_p2_ = Label("Label_p2", "", this);
  Label_na_ = Label("Label_na", "(n.a. is for continous source)", this);
  auto* secondRow = new QHBoxLayout;
  secondRow->addWidget(Edit_p2_, 1);
  secondRow->addWidget(Label_na_);
  form_ = new QFormLayout;
  form_->addRow("Select a model", CB_model_);
  form_->addRow(Label("Label_name", "Source name", this), Edit_name_);
  form_->addRow(Label_p1_, Edit_p1_);
  // The edit sits in a nested layout with the hint, so showFields hides or shows this row through
  // Label_p2_, the row's own label widget.
  form_->addRow(Label_p2_, secondRow);
  form_->addRow(Label("Label_p3", "", this), Edit_p3_);

  RichEdit1_ = new QTextBrowser(this);
  RichEdit1_->setObjectName("RichEdit1");
  QHBoxLayout* okCancel = OkCancelRow(this, "BitBtn1", "BitBtn2", &TSrc0Form::okClick);
  auto* whole = new QVBoxLayout(this);
  whole->addLayout(form_);
  whole->addWidget(RichEdit1_, 1);
  whole->addLayout(okCancel);

  // Drawing a default-constructed EmpiricalFields sets the combo box, captions and row visibility
  // before any texts arrive; the notes pane stays empty until a model is picked.
  showFields(EmpiricalFields());
  resize(560, 480);
  CentreOnScreen(this);
}

void TSrc0Form::setTransferTexts(const std::vector<std::string>& texts) {
  EmpiricalFields fields = EmpiricalFieldsFromColumn(texts);
  // modelPicked runs first to load the notes and apply the model's defaults; showFields then
  // overwrites those defaults with the column's texts, and the reverse order would lose them.
  modelPicked(fields.model);
  showFields(fields);
}

EmpiricalFields TSrc0Form::readFields() const {
  EmpiricalFields fields;
  fields.model = CB_model_->currentIndex();
  fields.name = S(Edit_name_->text());
  fields.p1 = S(Edit_p1_->text());
  fields.p2 = S(Edit_p2_->text());
  fields.p3 = S(Edit_p3_->text());
  fields.nameLocked = Edit_name_->isReadOnly();
  return fields;
}

void TSrc0Form::showFields(const EmpiricalFields& fields) {
  CB_model_->setCurrentIndex(fields.model);
  // The count says how many of the four rows (name, p1, p2, p3) show: for example, 3 shows name,
  // p1 and p2 and hides p3.
  int shown = VisibleFieldCount(fields.model);
  form_->setRowVisible(Edit_name_, shown > 0);
  form_->setRowVisible(Edit_p1_, shown > 1);
  form_->setRowVisible(Label_p2_, shown > 2);
  form_->setRowVisible(Edit_p3_, shown > 3);
  Label_na_->setVisible(ShutOffHintShown(fields.model));
  // fields.model indexes EmpiricalModels unchecked, so it must be a valid model number.
  const EmpiricalModel& model = EmpiricalModels()[fields.model];
  Label_p1_->setText(Q(ParameterCaption(model.firstParameter, displayMode_)));
  Label_p2_->setText(Q(ParameterCaption(model.secondParameter, displayMode_)));
  Edit_name_->setText(Q(fields.name));
  // The lock travels in the fields, and readFields reads it back so that the check sees it.
  Edit_name_->setReadOnly(fields.nameLocked);
  Edit_p1_->setText(Q(fields.p1));
  Edit_p2_->setText(Q(fields.p2));
  Edit_p3_->setText(Q(fields.p3));
}

// Picking a model discards what was typed and shows the model's notes.
void TSrc0Form::modelPicked(int model) {
  showFields(ApplyEmpiricalModel(model));
  RichEdit1_->clear();
  std::string html;
  // If loading fails, the error shows and the notes pane stays cleared, but the fields already
  // show the new model's values.
  if (Status status = LoadHelpPage(systemFolder_ / EmpiricalModels()[model].notesPage, html);
      !status.ok()) {
    prompts_.showError(status.text());
    return;
  }
  RichEdit1_->setHtml(Q(html));
}

void TSrc0Form::okClick() {
  EmpiricalFields fields = readFields();
  CheckOutcome outcome = CheckEmpiricalFields(fields);
  if (!outcome.ok()) {
    prompts_.showError(outcome.status.text());
    // If no widget has the reported name, only the message shows.
    if (auto* field = findChild<QWidget*>(Q(outcome.location.control))) field->setFocus();
    return;
  }
  texts_ = GatherEmpiricalTexts(fields);
  // Set only here, so isAccepted stays false after Cancel or a failed check, and texts_ then keeps
  // its previous contents.
  accepted_ = true;
  accept();
}

}  // namespace corvane
