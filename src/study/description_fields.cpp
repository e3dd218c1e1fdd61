#include "study/description_fields.h"

#include <charconv>
#include <cmath>

#include "common/number_format.h"

namespace corvane::description {

int LineOf(const toml::node& node) {
  return static_cast<int>(node.source().begin.line);
}

void RefuseUnknownKeys(const toml::table& table, const std::set<std::string>& known) {
  for (const auto& [key, node] : table)
    if (!known.contains(std::string(key.str())))
      throw Fault{LineOf(node), "unknown key \"" + std::string(key.str()) + "\""};
}

std::string Text(const toml::table& table, const char* key, int line, bool required) {
  const toml::node* node = table.get(key);
  if (!node) {
    if (required) throw Fault{line, std::string("\"") + key + "\" is missing"};
    return {};
  }
  if (!node->is_string()) throw Fault{LineOf(*node), std::string("\"") + key + "\" is not a text"};
  return *node->value<std::string>();
}

double Number(const toml::node& node, const std::string& what) {
  if (!node.is_number()) throw Fault{LineOf(node), what + " is not a number"};
  const double value = *node.value<double>();
  if (!std::isfinite(value)) throw Fault{LineOf(node), what + " is not a finite number"};
  return value;
}

double Number(const toml::table& table, const char* key, int line) {
  const toml::node* node = table.get(key);
  if (!node) throw Fault{line, std::string("\"") + key + "\" is missing"};
  return Number(*node, std::string("\"") + key + "\"");
}

InputName ReadInputName(const toml::table& table) {
  const int line = LineOf(table);
  return {Text(table, "table", line), Text(table, "component", line, false),
          Text(table, "row", line), line};
}

Scale ReadScale(const toml::table& table, int line) {
  const std::string scale = Text(table, "scale", line, false);
  if (scale.empty() || scale == "linear") return Scale::kLinear;
  if (scale == "log") return Scale::kLog;
  throw Fault{LineOf(*table.get("scale")), "unknown scale \"" + scale + "\" (linear or log)"};
}

void ReadSolving(const toml::table& root, SolverSettings& settings) {
  SolverSettingTexts texts;
  auto read = [&](SolverSetting setting, std::optional<std::string>& text) {
    const toml::node* node = root.get(SolverSettingName(setting));
    if (!node) return;
    if (node->is_string())
      text = *node->value<std::string>();
    else if (node->is_integer())
      text = std::to_string(*node->value<std::int64_t>());
    else if (node->is_floating_point())
      text = ValueText(*node->value<double>());
    else
      throw Fault{LineOf(*node), std::string("\"") + SolverSettingName(setting) +
                                     "\" is neither a text nor a number"};
  };
  read(SolverSetting::kSolver, texts.solver);
  read(SolverSetting::kSpeed, texts.speed);
  read(SolverSetting::kRelativeTolerance, texts.rtol);
  read(SolverSetting::kLayers, texts.layers);
  SolverSetting faulty = SolverSetting::kSolver;
  if (Status status = ReadSolverSettings(texts, settings, &faulty); !status.ok()) {
    const toml::node* node = root.get(SolverSettingName(faulty));
    throw Fault{node ? LineOf(*node) : 1, status.text()};
  }
}

}  // namespace corvane::description
