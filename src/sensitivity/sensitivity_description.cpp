#include "sensitivity/sensitivity_description.h"

#include <toml++/toml.h>

#include "common/text_file.h"
#include "study/description_fields.h"

namespace corvane {
namespace {

using description::Fault;
using description::LineOf;

void ReadDescription(const toml::table& root, const std::filesystem::path& file,
                     SensitivityDescription& d) {
  std::set<std::string> known = {"model", "input"};
  known.insert(description::kSolverKeys.begin(), description::kSolverKeys.end());
  description::RefuseUnknownKeys(root, known);
  d.file = file;
  d.model = std::filesystem::absolute(file).parent_path() / description::Text(root, "model", 1);
  description::ReadSolving(root, d.solving);
  const toml::node* node = root.get("input");
  const toml::array* inputs = node ? node->as_array() : nullptr;
  if (!inputs || inputs->empty()) throw Fault{1, "no [[input]]: no input to differentiate by"};
  for (const toml::node& input : *inputs) {
    const toml::table* table = input.as_table();
    if (!table) throw Fault{LineOf(input), "an [[input]] is not a table"};
    description::RefuseUnknownKeys(*table, {"table", "component", "row"});
    d.inputs.push_back(description::ReadInputName(*table));
  }
}

}  // namespace

Status ParseSensitivityDescription(std::string_view text, const std::filesystem::path& file,
                                   SensitivityDescription& description) {
  SensitivityDescription parsed;
  const Status status = description::ParseDescription(
      text, file.string(), [&](const toml::table& root) { ReadDescription(root, file, parsed); });
  if (status.ok()) description = std::move(parsed);
  return status;
}

Status ReadSensitivityDescription(const std::filesystem::path& file,
                                  SensitivityDescription& description) {
  std::string text;
  if (Status status = ReadFileBytes(file, text); !status.ok()) return status;
  return ParseSensitivityDescription(text, file, description);
}

}  // namespace corvane
