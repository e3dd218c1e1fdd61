#pragma once

#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

class QListWidget;

namespace corvane {

class Prompts;

// The output options editor: the catalogue of data types beside the chosen
// ones; entries move between the two lists.
class TOutOptForm : public QDialog {
  Q_OBJECT

 public:
  // `catalogue` holds the lines of the output catalogue (empty when it could not
  // be read), `chosen` the model's current choice; `systemFolder` holds the
  // help page of the data types, which "Help" shows.
  TOutOptForm(const std::vector<std::string>& catalogue, std::vector<std::string> chosen,
              const std::filesystem::path& systemFolder, Prompts& prompts,
              QWidget* parent = nullptr);

  // Set only by a successful OK; then chosen() is the new choice, in order.
  bool isAccepted() const { return accepted_; }
  const std::vector<std::string>& chosen() const { return chosen_; }

 private:
  void selectClick();
  void deselectClick();
  void clearClick();
  void okClick();
  void showChosen();

  Prompts& prompts_;
  std::vector<std::string> chosen_;
  bool accepted_ = false;
  QListWidget* ListBox1_;
  QListWidget* ListBox2_;
};

}  // namespace corvane
