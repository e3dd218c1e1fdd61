#include "gui/help_form.h"

#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "gui/centre.h"
#include "gui/qt_text.h"
#include "shell/help_pages.h"
#include "shell/prompts.h"

namespace corvane {

THelpForm::THelpForm(std::filesystem::path helpFile, Prompts& prompts, QWidget* parent)
    : QDialog(parent), helpFile_(std::move(helpFile)), prompts_(prompts) {
  setObjectName("THelpForm");
  setWindowTitle("Corvane Help");
  RichEdit1_ = new QTextBrowser(this);
  RichEdit1_->setObjectName("RichEdit1");
  RichEdit1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* print = new QPushButton("Print", this);
  print->setObjectName("BT_Print");
  auto* close = new QPushButton("Close", this);
  close->setObjectName("BT_CloseHelp");
  connect(print, &QPushButton::clicked, this, &THelpForm::printClick);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(print);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RichEdit1_);
  layout->addLayout(buttons);
  resize(640, 560);
  CentreOnScreen(this);
}

void THelpForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (loaded_) return;
  loaded_ = true;
  std::string html;
  if (Status status = LoadHelpPage(helpFile_, html); !status.ok()) {
    prompts_.showError(status.text());
    return;
  }
  RichEdit1_->setHtml(Q(html));
}

bool THelpForm::printTo(QPrinter& printer) {
  printer.setDocName(kHelpPrintTitle);
  RichEdit1_->print(&printer);
  if (printer.printerState() == QPrinter::Error) {
    prompts_.showError(kPrinterError);
    return false;
  }
  return true;
}

void THelpForm::printClick() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) printTo(printer);
}

}  // namespace corvane
