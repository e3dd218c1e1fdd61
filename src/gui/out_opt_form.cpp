#include "gui/out_opt_form.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/output_options.h"
#include "gui/buttons.h"
#include "gui/centre.h"
#include "gui/help_form.h"
#include "gui/qt_text.h"
#include "shell/help_pages.h"
#include "shell/prompts.h"

namespace corvane {
namespace {

QListWidget* NewList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return list;
}

QGroupBox* Group(const char* title, QWidget* content, QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
  (new QVBoxLayout(group))->addWidget(content);
  return group;
}

}  // namespace

TOutOptForm::TOutOptForm(const std::vector<std::string>& catalogue, std::vector<std::string> chosen,
                         const std::filesystem::path& systemFolder, Prompts& prompts,
                         QWidget* parent)
    : QDialog(parent), prompts_(prompts), chosen_(InCatalogueWords(chosen, catalogue)) {
  setObjectName("TOutOptForm");
  setWindowTitle("Simulation Output Options");
  ListBox1_ = NewList("ListBox1", this);
  ListBox2_ = NewList("ListBox2", this);
  for (const std::string& line : catalogue) {
    auto* item = new QListWidgetItem(Q(line), ListBox1_);
    // Group headers stand out, and picking one adds nothing.
    if (IsOutputGroupHeader(line)) {
      QFont font = item->font();
      font.setBold(true);
      item->setFont(font);
    }
  }
  SortOutputs(chosen_);
  showChosen();

  auto* select = Button("Select", "Select", "Add the highlighted data types to the output", this);
  auto* deselect =
      Button("BitBtn2", "De-select", "Remove the highlighted data types from the output", this);
  auto* clear = Button("BitBtn5", "Clear", "Remove every data type from the output", this);
  connect(select, &QPushButton::clicked, this, &TOutOptForm::selectClick);
  connect(deselect, &QPushButton::clicked, this, &TOutOptForm::deselectClick);
  connect(clear, &QPushButton::clicked, this, &TOutOptForm::clearClick);
  connect(ListBox1_, &QListWidget::itemDoubleClicked, this, &TOutOptForm::selectClick);
  connect(ListBox2_, &QListWidget::itemDoubleClicked, this, &TOutOptForm::deselectClick);

  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(select);
  middle->addWidget(deselect);
  middle->addWidget(clear);
  middle->addStretch();
  auto* lists = new QHBoxLayout;
  lists->addWidget(Group("Available Output", ListBox1_, this), 1);
  lists->addLayout(middle);
  lists->addWidget(Group("Selected  Output ", ListBox2_, this), 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists);
  QHBoxLayout* bottom = OkCancelRow(this, "BT_OK", "BT_Cancel", &TOutOptForm::okClick);
  auto* help = Button("BT_Help", "Help", "What each data type reports, and its unit", this);
  connect(help, &QPushButton::clicked, this, [this, systemFolder] {
    THelpForm page(systemFolder / kOutputOptionsHelpPage, prompts_, this);
    page.exec();
  });
  bottom->insertWidget(0, help);
  layout->addLayout(bottom);
  resize(980, 460);
  CentreOnScreen(this);
}

void TOutOptForm::showChosen() {
  ListBox2_->clear();
  for (const std::string& entry : chosen_)
    ListBox2_->addItem(Q(entry));
}

void TOutOptForm::selectClick() {
  std::vector<std::string> picked;
  for (int row = 0; row < ListBox1_->count(); ++row)
    if (ListBox1_->item(row)->isSelected()) picked.push_back(S(ListBox1_->item(row)->text()));
  SelectOutputs(picked, chosen_);
  showChosen();
}

void TOutOptForm::deselectClick() {
  for (int row = ListBox2_->count() - 1; row >= 0; --row)
    if (ListBox2_->item(row)->isSelected()) chosen_.erase(chosen_.begin() + row);
  showChosen();
}

void TOutOptForm::clearClick() {
  chosen_.clear();
  showChosen();
}

void TOutOptForm::okClick() {
  if (std::string check = CheckChosenOutputs(chosen_); check != "OK") {
    prompts_.showError(check);
    return;
  }
  accepted_ = true;
  accept();
}

}  // namespace corvane
