#include "sweep/variant_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "output/csv_files.h"

namespace corvane {

std::string VariantName(int variant, int variants) {
  const std::size_t width = std::max<std::size_t>(4, std::to_string(variants).size());
  const std::string number = std::to_string(variant);
  return std::string(width > number.size() ? width - number.size() : 0, '0') + number;
}

VariantFiles FilesOfVariant(const std::filesystem::path& folder, int variant, int variants) {
  const std::filesystem::path runs = folder / kRunsFolder;
  const std::string name = VariantName(variant, variants);
  return {runs / (name + ".svoc"), CsvName(runs, name, CsvKind::kConcentration),
          CsvName(runs, name, CsvKind::kFlux), runs / (name + ".log")};
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ShellWord(const std::string& text) {
  const bool literal = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           (c != '\0' && std::strchr("_-./,:=%+@", c) != nullptr);
  });
  return literal ? text : ShellQuoted(text);
}

}  // namespace corvane
