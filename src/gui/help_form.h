#pragma once

#include <QDialog>
#include <filesystem>

class QPrinter;
class QTextBrowser;

namespace corvane {

class Prompts;

// The help viewer: shows one rich-text help page and prints it.
class THelpForm : public QDialog {
  Q_OBJECT

 public:
  THelpForm(std::filesystem::path helpFile, Prompts& prompts, QWidget* parent = nullptr);

  // Prints the page as the job "Corvane Help File"; false (after telling the
  // user) when the printer fails.
  bool printTo(QPrinter& printer);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void printClick();

  std::filesystem::path helpFile_;
  Prompts& prompts_;
  bool loaded_ = false;
  QTextBrowser* RichEdit1_;
};

}  // namespace corvane
