#include "gui/report_form.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/text_file.h"
#include "gui/buttons.h"
#include "gui/centre.h"
#include "gui/monospace_font.h"
#include "gui/printing.h"
#include "gui/qt_text.h"
#include "shell/help_pages.h"
#include "shell/prompts.h"

namespace corvane {

TReportForm::TReportForm(const QString& caption, const QString& printName, const QStringList& lines,
                         const QString& fileStem, Prompts& prompts, QWidget* parent)
    : QDialog(parent), printName_(printName), fileStem_(fileStem), prompts_(prompts) {
  setWindowTitle(caption);
  RichEdit1_ = new QPlainTextEdit(this);
  RichEdit1_->setObjectName("RichEdit1");
  RichEdit1_->setReadOnly(true);
  RichEdit1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  RichEdit1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1_->setFont(MonospaceFont());
  RichEdit1_->setPlainText(lines.join('\n'));

  findField_ = new QLineEdit(this);
  findField_->setObjectName("findField");
  findField_->setPlaceholderText("Find (Enter finds the next)");
  findField_->setClearButtonEnabled(true);
  findField_->installEventFilter(this);
  auto* find = new QShortcut(QKeySequence::Find, this);
  connect(find, &QShortcut::activated, this, &TReportForm::showFindField);

  auto* print = Button("PrintButton", "&Print", "Print the report", this);
  auto* saveAs = Button("SaveAsButton", "&Save as...", "Save the report as a text file", this);
  auto* close = Button("CloseButton", "Close", "", this);
  close->setDefault(true);
  connect(print, &QPushButton::clicked, this, &TReportForm::printClick);
  connect(saveAs, &QPushButton::clicked, this, &TReportForm::saveAsClick);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel("Find:", this));
  buttons->addWidget(findField_, 1);
  buttons->addStretch();
  buttons->addWidget(print);
  buttons->addWidget(saveAs);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RichEdit1_);
  layout->addLayout(buttons);
  resize(760, 640);
  CentreOnScreen(this);
}

QString TReportForm::text() const {
  return RichEdit1_->toPlainText();
}

bool TReportForm::printTo(QPrinter& printer) {
  if (PrintText(printer, PrintTitle(printName_), text().split('\n'))) return true;
  prompts_.showError(kPrinterError);
  return false;
}

void TReportForm::printClick() {
  QPrinter printer;
  if (ChoosePrinter(printer, "Print " + windowTitle(), this)) printTo(printer);
}

bool TReportForm::saveTo(const QString& path) {
  const QByteArray bytes = (text() + '\n').toUtf8();
  if (Status status = WriteFileAtomically(S(path), std::string_view(bytes.data(), bytes.size()));
      !status.ok()) {
    prompts_.showError(status.isIoFailure() ? status.detail() : status.text());
    return false;
  }
  return true;
}

void TReportForm::saveAsClick() {
  QFileDialog dialog(this, "Save report as", fileStem_ + ".txt", "Text files (*.txt)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("txt");
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    saveTo(dialog.selectedFiles().first());
}

bool TReportForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == findField_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      findNext();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TReportForm::showFindField() {
  findField_->setFocus();
  findField_->selectAll();
}

bool TReportForm::findNext() {
  const QString wanted = findField_->text();
  if (wanted.isEmpty()) return false;
  if (RichEdit1_->find(wanted)) return true;
  // Round to the top for the next occurrence.
  QTextCursor cursor = RichEdit1_->textCursor();
  cursor.movePosition(QTextCursor::Start);
  RichEdit1_->setTextCursor(cursor);
  return RichEdit1_->find(wanted);
}

}  // namespace corvane
