/*
 * Two message-box implementations that print the caption and text to a stream: one reads a typed
 * answer, the other declines every question without reading.
 */
#include "terminal_message_boxes.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace uninstall {
namespace {

void Print(std::ostream& output, const std::string& caption, const std::string& text) {
  output << caption << '\n' << text << '\n';
  output.flush();
}

bool MeansYes(std::string answer) {
  // All whitespace is removed, not only at the ends, and letters are lowercased, so " Y e S"
  // counts as yes while "yeah" does not.
  std::erase_if(answer, [](unsigned char c) { return std::isspace(c); });
  std::transform(answer.begin(), answer.end(), answer.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return answer == "y" || answer == "yes";
}

}  // namespace

void TerminalMessageBoxes::ShowError(const std::string& caption, const std::string& text) {
  Print(output_, caption, text);
}

void TerminalMessageBoxes::ShowInformation(const std::string& caption, const std::string& text) {
  Print(output_, caption, text);
}

bool TerminalMessageBoxes::AskYesNo(const std::string& caption, const std::string& text) {
  Print(output_, caption, text);
  output_ << "[Yes/No] ";
  output_.flush();
  std::string answer;
  // End of input or a read error counts as No, so a closed input never leads to removal.
  const bool answered = static_cast<bool>(std::getline(input_, answer));
  output_ << '\n';
  return answered && MeansYes(answer);
}

void UnattendedMessageBoxes::ShowError(const std::string& caption, const std::string& text) {
  Print(output_, caption, text);
}

void UnattendedMessageBoxes::ShowInformation(const std::string& caption, const std::string& text) {
  Print(output_, caption, text);
}

bool UnattendedMessageBoxes::AskYesNo(const std::string& caption, const std::string& text) {
  Print(output_, caption, text);
  // Returning false makes the caller stop before removing anything.
  output_ << "No terminal or desktop dialog to answer on: nothing is removed.\n";
  return false;
}

}  // namespace uninstall
