#pragma once

// Reading the fields of a TOML description (a sweep's, a fit's): texts,
// numbers, unknown keys and the solver options, each fault thrown with the
// line it is on.

#include <toml++/toml.h>

#include <set>
#include <string>

#include "sweep/sweep_description.h"

namespace corvane::description {

// A fault in the file, with the line it is on.
struct Fault {
  int line;
  std::string message;
};

int LineOf(const toml::node& node);

void RefuseUnknownKeys(const toml::table& table, const std::set<std::string>& known);

// The text under `key`; a missing key is a fault when required, else "".
std::string Text(const toml::table& table, const char* key, int line, bool required = true);

// A finite number; `what` names it in the fault.
double Number(const toml::node& node, const std::string& what);
double Number(const toml::table& table, const char* key, int line);

// The solver ("solver"), and for the stiff solver the layers' grid ("layers",
// a text or a number of slices per layer) and its relative tolerance
// ("rtol"). Keys that are missing leave `solving` as it is.
void ReadSolving(const toml::table& root, VariantSolving& solving);

// Parses `text` with `read`, turning a TOML syntax error or a Fault into a
// fault status "line N: ...".
template <typename Read>
Status ParseDescription(std::string_view text, const std::string& source, Read read) {
  try {
    read(toml::parse(text, source));
  } catch (const toml::parse_error& error) {
    return Status::Fault("line " + std::to_string(error.source().begin.line) + ": " +
                         std::string(error.description()));
  } catch (const Fault& fault) {
    return Status::Fault("line " + std::to_string(fault.line) + ": " + fault.message);
  }
  return Status::Ok();
}

}  // namespace corvane::description
