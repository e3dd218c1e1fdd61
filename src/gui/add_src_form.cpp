/*
 * A dialog that edits one diffusional source or sink column through a DiffusionalFields record.
 * showFields writes a record into the widgets and readFields reads one back. The Uniform, Clear
 * and Paste buttons each read the record, change it and show it again, so the record's functions
 * do the work. setTransferLists fills the dialog from an existing column. okClick checks the
 * record and either reports the fault at the control named by its location, found by object name,
 * or stores the gathered texts and accepts.
 */
#include "gui/add_src_form.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/buttons.h"
#include "gui/centre.h"
#include "gui/grid_view.h"
#include "gui/qt_text.h"
#include "shell/prompts.h"

namespace corvane {
TAddSrcForm::TAddSrcForm(char S_or_N, EditorMode mode, int displayMode, Prompts& prompts,
                         QWidget* parent)
    : QDialog(parent), S_or_N_(S_or_N), prompts_(prompts) {
  setObjectName("TAddSrcForm");
  // internalId_ still holds its default "S" here. setTransferLists later replaces it and Label9's
  // text, but not these captions or the window title.
  DiffusionalCaptions captions = CaptionsFor(S_or_N, mode, internalId_, displayMode);
  setWindowTitle(Q(captions.caption));

  auto* form = new QFormLayout;
  // The six labels pair with Edit_[0..5] in order. Their object names, Edit1..Edit6 and
  // Label1..Label6, are 1-based.
  const std::array<std::string, 6> labels{captions.nameLabel, captions.area,
                                          "Thickness (m)",    "Solid/air partition coef (-)",
                                          captions.diffusion, "Gas-phas mass transfer coef (m/h)"};
  for (std::size_t field = 0; field < Edit_.size(); ++field) {
    Edit_[field] = new QLineEdit(this);
    Edit_[field]->setObjectName(QString("Edit%1").arg(field + 1));
    auto* label = new QLabel(Q(labels[field]), this);
    label->setObjectName(QString("Label%1").arg(field + 1));
    form->addRow(label, Edit_[field]);
  }
  CB_sides_ = new QComboBox(this);
  CB_sides_->setObjectName("CB_sides");
  // The order of kExposedSides fixes the index that readFields stores as CB_sides.
  for (const char* side : kExposedSides)
    CB_sides_->addItem(side);
  form->addRow("Side(s) exposed to air", CB_sides_);
  CheckBox1_ = new QCheckBox(Q(captions.removalLabel), this);
  CheckBox1_->setObjectName("CheckBox1");
  // Starts disabled and showing kNotApplicableText. setRemovalTimed swaps this for an empty,
  // editable field when the box is ticked.
  Edit_tt_ = new QLineEdit(kNotApplicableText, this);
  Edit_tt_->setObjectName("Edit_tt");
  Edit_tt_->setEnabled(false);
  connect(CheckBox1_, &QCheckBox::toggled, this, &TAddSrcForm::setRemovalTimed);
  form->addRow(CheckBox1_, Edit_tt_);
  Label9_ = new QLabel(Q(captions.internalId), this);
  Label9_->setObjectName("Label9");
  form->addRow(Label9_);

  concentrationsPanel_ = new QGroupBox(Q(captions.concentrationsPanel), this);
  Grid_C0_ = NewGrid("Grid_C0", GridStyle::Editable, concentrationsPanel_);
  auto* uniform =
      Button("BT_Uniform", "Uniform", "Propagate top-layer value to other layers", this);
  auto* paste = Button("BT_paste", "Paste", "Paste data column from spreadsheet", this);
  auto* clear = Button("BT_clear", "Clear", "Clear the initial concentration table", this);
  connect(uniform, &QPushButton::clicked, this,
          [this] { changeConcentrations(UniformConcentrations); });
  connect(clear, &QPushButton::clicked, this,
          [this] { changeConcentrations(ClearConcentrations); });
  connect(paste, &QPushButton::clicked, this, &TAddSrcForm::pasteClick);
  auto* gridButtons = new QHBoxLayout;
  for (QPushButton* button : {uniform, paste, clear})
    gridButtons->addWidget(button);
  auto* panelLayout = new QVBoxLayout(concentrationsPanel_);
  panelLayout->addWidget(Grid_C0_);
  panelLayout->addLayout(gridButtons);

  QHBoxLayout* okCancel = OkCancelRow(this, "Button_OK", "Button_Cancel", &TAddSrcForm::okClick);

  auto* columns = new QHBoxLayout;
  columns->addLayout(form);
  columns->addWidget(concentrationsPanel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(okCancel);

  // A default record fills the widgets and sets the grid up before any column is given.
  showFields(DiffusionalFields());
  resize(760, 440);
  CentreOnScreen(this);
}

void TAddSrcForm::setTransferLists(const std::vector<std::string>& head,
                                   const std::vector<std::string>& concentrations) {
  DiffusionalFields fields = FieldsFromColumn(head, concentrations);
  internalId_ = fields.internalId;
  Label9_->setText(Q("(Internal ID = " + internalId_ + ")"));
  showFields(fields);
}

DiffusionalFields TAddSrcForm::readFields() const {
  DiffusionalFields fields;
  fields.internalId = internalId_;
  for (std::size_t field = 0; field < Edit_.size(); ++field)
    fields.Edit[field] = S(Edit_[field]->text());
  fields.CB_sides = CB_sides_->currentIndex();
  fields.CheckBox1 = CheckBox1_->isChecked();
  fields.Edit_tt = S(Edit_tt_->text());
  // Reads rows 1..kSliceCount of column 1; row 0 is the header and column 0 holds the slice names.
  // Each of these items must exist.
  for (int row = 1; row <= kSliceCount; ++row)
    fields.Grid_C0.setCell(1, row, S(Grid_C0_->item(row, 1)->text()));
  return fields;
}

void TAddSrcForm::showFields(const DiffusionalFields& fields) {
  for (std::size_t field = 0; field < Edit_.size(); ++field)
    Edit_[field]->setText(Q(fields.Edit[field]));
  CB_sides_->setCurrentIndex(fields.CB_sides);
  // Signals are blocked so setRemovalTimed does not fire and overwrite the Edit_tt text set below.
  // The enabled state is therefore set by hand.
  const bool blocked = CheckBox1_->blockSignals(true);
  CheckBox1_->setChecked(fields.CheckBox1);
  CheckBox1_->blockSignals(blocked);
  Edit_tt_->setEnabled(fields.CheckBox1);
  Edit_tt_->setText(Q(fields.Edit_tt));
  ShowGrid(fields.Grid_C0, Grid_C0_, GridStyle::Editable);
  // The slice names and the header are fixed.
  for (int row = 0; row <= kSliceCount; ++row) {
    Grid_C0_->item(row, 0)->setFlags(Qt::ItemIsEnabled);
    Grid_C0_->item(row, 0)->setBackground(palette().button());
  }
  Grid_C0_->item(0, 1)->setFlags(Qt::ItemIsEnabled);
  Grid_C0_->item(0, 1)->setBackground(palette().button());
  Grid_C0_->resizeColumnsToContents();
}

void TAddSrcForm::setRemovalTimed(bool ticked) {
  Edit_tt_->setText(ticked ? "" : kNotApplicableText);
  Edit_tt_->setEnabled(ticked);
}

// Going through readFields keeps unsaved edits in every other field when the change is shown
// again.
void TAddSrcForm::changeConcentrations(void (*change)(DiffusionalFields&)) {
  DiffusionalFields fields = readFields();
  change(fields);
  showFields(fields);
}

void TAddSrcForm::pasteClick() {
  DiffusionalFields fields = readFields();
  // The clipboard text is parsed into the record's concentration rows.
  PasteConcentrations(fields, S(QGuiApplication::clipboard()->text()));
  showFields(fields);
}

void TAddSrcForm::okClick() {
  DiffusionalFields fields = readFields();
  CheckOutcome outcome = CheckDiffusionalFields(fields, S_or_N_);
  if (!outcome.ok()) {
    // For a grid fault, the offending row's concentration cell is selected before the message is
    // shown. Focus moves to the faulty control after the message.
    if (outcome.location.control == "Grid_C0") Grid_C0_->setCurrentCell(outcome.location.row, 1);
    prompts_.showError(outcome.status.text());
    if (auto* field = findChild<QWidget*>(Q(outcome.location.control))) field->setFocus();
    return;
  }
  // The only place accepted_ becomes true, so texts() is filled only after a passing check.
  texts_ = GatherDiffusionalTexts(fields);
  accepted_ = true;
  accept();
}

}  // namespace corvane
