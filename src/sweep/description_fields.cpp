#include "sweep/description_fields.h"

#include <charconv>
#include <cmath>

#include "compiler/layer_resolution.h"
#include "engine/run_loop.h"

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

void ReadSolving(const toml::table& root, VariantSolving& solving) {
  if (const toml::node* solver = root.get("solver")) {
    solving.solver = Text(root, "solver", 1);
    if (solving.solver != "rkf45" && solving.solver != "bdf")
      throw Fault{LineOf(*solver), "unknown solver \"" + solving.solver + "\" (rkf45 or bdf)"};
  }
  const bool stiff = solving.solver == "bdf";
  if (const toml::node* layers = root.get("layers")) {
    solving.layers = layers->is_integer() ? std::to_string(*layers->value<std::int64_t>())
                                          : Text(root, "layers", 1);
    LayerResolution resolution;
    const Status read = ParseLayerResolution(solving.layers, resolution);
    if (!read.ok()) throw Fault{LineOf(*layers), read.text()};
    if (!resolution.specified() && !stiff)
      throw Fault{LineOf(*layers), "finer layers need solver = \"bdf\""};
  }
  if (const toml::node* rtol = root.get("rtol")) {
    const double value = Number(*rtol, "\"rtol\"");
    if (!(value > kSmallestRelativeTolerance && value < kLargestRelativeTolerance))
      throw Fault{LineOf(*rtol), "\"rtol\" must lie between 1e-14 and 1e-3, both excluded"};
    if (!stiff) throw Fault{LineOf(*rtol), "\"rtol\" applies to solver = \"bdf\" only"};
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    solving.rtol.assign(text, written.ptr);
  }
}

}  // namespace corvane::description
