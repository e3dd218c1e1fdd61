#include "gui/open_recent_form.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "gui/qt_text.h"
#include "shell/prompts.h"

namespace corvane {

TOpenFForm::TOpenFForm(const std::vector<std::string>& recentFiles, Prompts& prompts,
                       QWidget* parent)
    : QDialog(parent), recentFiles_(recentFiles), prompts_(prompts) {
  setWindowTitle("Open recent file");
  list_ = new QListWidget(this);
  list_->setObjectName("ListBox1");
  for (const std::string& path : recentFiles_)
    list_->addItem(Q(std::filesystem::path(path).filename().string()));
  // Only an entry the user selects is picked: the focus alone makes the first
  // entry current without selecting it.
  list_->setCurrentRow(-1);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    QList<QListWidgetItem*> selected = list_->selectedItems();
    if (!selected.isEmpty()) pick(list_->row(selected.first()));
  });

  auto* options = new QGroupBox("Display Options", this);
  auto* nameOnly = new QRadioButton("File name only", options);
  fullPath_ = new QRadioButton("Full path", options);
  nameOnly->setChecked(true);
  auto* optionsLayout = new QHBoxLayout(options);
  optionsLayout->addWidget(nameOnly);
  optionsLayout->addWidget(fullPath_);
  connect(fullPath_, &QRadioButton::toggled, this, &TOpenFForm::showChoice);

  Edit1_ = new QLineEdit(this);
  Edit1_->setObjectName("Edit1");
  Edit1_->setReadOnly(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &TOpenFForm::okClick);
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
          &TOpenFForm::cancelClick);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(options);
  layout->addWidget(Edit1_);
  layout->addWidget(buttons);
  resize(460, 360);
}

void TOpenFForm::pick(int row) {
  if (row < 0 || row >= static_cast<int>(recentFiles_.size())) return;
  chosen_ = recentFiles_[row];
  showChoice();
}

void TOpenFForm::showChoice() {
  if (chosen_.empty()) return;
  Edit1_->setText(fullPath_->isChecked() ? Q(chosen_)
                                         : Q(std::filesystem::path(chosen_).filename().string()));
}

void TOpenFForm::okClick() {
  if (Edit1_->text().isEmpty()) {
    chosen_.clear();
    prompts_.showError("No file is selected");
  }
  accept();
}

void TOpenFForm::cancelClick() {
  chosen_.clear();
  reject();
}

}  // namespace corvane
