#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QPrinter;

namespace corvane {

class Prompts;

// A plain-text report in a window of its own: read-only, in a fixed-pitch
// font, with both scroll bars; "Print" prints it as one job titled with the
// report's print name and the date and time, "Save as..." keeps it as a UTF-8
// text file, Ctrl+F finds text in it, Close closes it. Shows the Inspect
// report ("Model Inspection") and the batch report ("Run-batch Report").
class TReportForm : public QDialog {
  Q_OBJECT

 public:
  // `fileStem` names the file Save as offers (".txt" appended).
  TReportForm(const QString& caption, const QString& printName, const QStringList& lines,
              const QString& fileStem, Prompts& prompts, QWidget* parent = nullptr);

  QString text() const;

  // Prints the report on `printer`; a printer that cannot start shows
  // "Printer error detected". False then.
  bool printTo(QPrinter& printer);
  // Writes the report as a UTF-8 text file; a failure is shown. False then.
  bool saveTo(const QString& path);
  // Selects the next occurrence of the find field's text after the cursor,
  // going round to the top; false when there is none.
  bool findNext();

 protected:
  // Enter in the find field finds the next occurrence instead of pressing the
  // default button, Close.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void printClick();
  void saveAsClick();
  void showFindField();

  QString printName_;
  QString fileStem_;
  Prompts& prompts_;
  QPlainTextEdit* RichEdit1_;
  QLineEdit* findField_;
};

}  // namespace corvane
