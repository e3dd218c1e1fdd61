#include "gui/column_form.h"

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

TColumnForm::TColumnForm(const ColumnEditorLayout& layout, int displayMode,
                         std::filesystem::path systemFolder, Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      layout_(layout),
      displayMode_(displayMode),
      systemFolder_(std::move(systemFolder)),
      prompts_(prompts) {
  setObjectName(Q(layout.objectName));
  setWindowTitle(Q(layout.caption));
  form_ = new QFormLayout;
  form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  ColumnFields empty = EmptyFields(layout);
  for (int row = 0; row < static_cast<int>(layout.rows.size()); ++row) {
    const EditorRow& editorRow = layout.rows[row];
    QWidget* field = nullptr;
    if (editorRow.isList()) {
      auto* list = new QComboBox(this);
      for (const std::string& entry : editorRow.entries)
        list->addItem(Q(entry));
      connect(list, &QComboBox::activated, this, &TColumnForm::applyLists);
      field = list;
    } else {
      field = new QLineEdit(this);
      field->setMinimumWidth(160);
    }
    field->setObjectName(Q(editorRow.control));
    auto* label = new QLabel(Q(RowCaption(layout, empty, row, "", displayMode)), this);
    label->setObjectName(Q("Label_" + editorRow.control));
    label->setBuddy(field);
    fields_.push_back(field);
    labels_.push_back(label);
    if (row == layout.modeNoteRow) {
      Label11_ = new QLabel(this);
      Label11_->setObjectName("Label11");
      Label11_->setMinimumWidth(Label11_->fontMetrics().horizontalAdvance("(Constant)") + 4);
      auto* withNote = new QHBoxLayout;
      withNote->addWidget(field, 1);
      withNote->addWidget(Label11_);
      form_->addRow(label, withNote);
    } else {
      form_->addRow(label, field);
    }
  }

  QHBoxLayout* okCancel = OkCancelRow(this, layout.okButton.c_str(), layout.cancelButton.c_str(),
                                      &TColumnForm::okClick);

  auto* columns = new QHBoxLayout;
  columns->addLayout(form_);
  if (layout.helpPage) {
    RichEdit1_ = new QTextBrowser(this);
    RichEdit1_->setObjectName("RichEdit1");
    RichEdit1_->setMinimumSize(340, 300);
    columns->addWidget(RichEdit1_, 1);
  }
  auto* whole = new QVBoxLayout(this);
  whole->addLayout(columns);
  whole->addLayout(okCancel);

  showFields(empty);
  adjustSize();
  CentreOnScreen(this);
}

void TColumnForm::setTransferTexts(const std::vector<std::string>& texts) {
  stored_ = texts;
  showFields(FieldsFromColumnTexts(layout_, texts));
  // The note shows again once the user picks a mode.
  if (Label11_) Label11_->clear();
}

ColumnFields TColumnForm::readFields() const {
  ColumnFields fields = EmptyFields(layout_);
  for (std::size_t row = 0; row < fields_.size(); ++row)
    if (auto* list = qobject_cast<QComboBox*>(fields_[row]))
      fields.entry[row] = std::max(0, list->currentIndex());
    else
      fields.text[row] = S(static_cast<QLineEdit*>(fields_[row])->text());
  return fields;
}

void TColumnForm::showFields(const ColumnFields& fields) {
  for (std::size_t row = 0; row < fields_.size(); ++row)
    if (auto* list = qobject_cast<QComboBox*>(fields_[row]))
      list->setCurrentIndex(fields.entry[row]);
    else
      static_cast<QLineEdit*>(fields_[row])->setText(Q(fields.text[row]));
  applyLists();
}

// Visibility, captions, the mode's note and the help page follow the lists;
// the fields keep what they hold.
void TColumnForm::applyLists() {
  ColumnFields fields = readFields();
  for (int row = 0; row < static_cast<int>(fields_.size()); ++row) {
    bool shownBefore = form_->isRowVisible(labels_[row]);
    form_->setRowVisible(labels_[row], RowShownOnScreen(layout_, fields, row, shownBefore));
    labels_[row]->setText(
        Q(RowCaption(layout_, fields, row, S(labels_[row]->text()), displayMode_)));
  }
  if (Label11_) Label11_->setText(Q(ModeNote(layout_, fields)));
  if (!RichEdit1_) return;
  std::string page = layout_.helpPage(fields);
  if (page == helpShown_) return;
  helpShown_ = page;
  RichEdit1_->clear();
  std::string html;
  if (Status status = LoadHelpPage(systemFolder_ / page, html); !status.ok()) {
    prompts_.showError(status.text());
    return;
  }
  RichEdit1_->setHtml(Q(html));
}

void TColumnForm::okClick() {
  ColumnFields fields = readFields();
  CheckOutcome outcome = CheckColumnFields(layout_, fields);
  if (!outcome.ok()) {
    prompts_.showError(outcome.status.text());
    if (auto* field = findChild<QWidget*>(Q(outcome.location.control))) field->setFocus();
    return;
  }
  texts_ = GatherColumnTexts(layout_, fields, stored_);
  accepted_ = true;
  accept();
}

}  // namespace corvane
