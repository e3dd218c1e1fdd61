#include "report/report_lines.h"

#include "common/number_format.h"

namespace corvane {

std::string PadTo(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size() + 1), ' ');
  return text;
}

void ReportLines::labelled(const std::string& label, const std::string& value,
                           const std::string& unit) {
  line(PadTo(label, 35) + value + unit);
}

std::string G(double value, int digits) {
  return FormatGeneral(value, digits, 2);
}
std::string G1(double value, int digits) {
  return FormatGeneral(value, digits, 1);
}
std::string E(double value, int digits) {
  return FormatExponent(value, digits, 2);
}

}  // namespace corvane
