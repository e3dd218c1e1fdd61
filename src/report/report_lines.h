#pragma once

#include <string>
#include <vector>

namespace corvane {

// Builds a plain-text report line by line.
class ReportLines {
 public:
  void line(std::string text = {}) { lines_.push_back(std::move(text)); }
  // A label padded to 35 characters (or followed by one blank when it is that
  // long already), then the value and the unit.
  void labelled(const std::string& label, const std::string& value, const std::string& unit = {});
  // "--- (i) ---": the i-th item of a section.
  void item(int i) { line("--- (" + std::to_string(i) + ") ---"); }

  std::vector<std::string>& lines() { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// Pads `text` with blanks to `width` characters, or adds one blank when it is
// that long already.
std::string PadTo(std::string text, std::size_t width);

// Number formats of the report: Gp (general, two exponent digits), Gp,1 (one
// exponent digit) and Ep (exponent format, two exponent digits).
std::string G(double value, int digits);
std::string G1(double value, int digits);
std::string E(double value, int digits);

}  // namespace corvane
