#pragma once

// A sweep description: which model, which inputs vary and how, how they are
// sampled, which solver runs the variants and which output columns are
// summarised. Read from a TOML file; every fault names the file's line.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "sweep/distribution.h"

namespace corvane {

// One varied input: a cell of a component table (table, component name, row
// label) or, with an empty component, a field of the building or conditions.
struct VariedInput {
  std::string table;
  std::string component;
  std::string row;
  Distribution distribution;
  int line = 0;  // where the input is described, for messages
};

// The most variants a sweep may have.
inline constexpr int kMaxVariants = 1000000;

enum class SamplingMethod { kLatinHypercube, kRandom, kGrid };

// How the variants run: the solver and, for the stiff solver, its relative
// tolerance and the layers' grid, as the command line's run takes them.
struct VariantSolving {
  std::string solver = "rkf45";
  std::string layers = "specified";
  std::string rtol;  // shortest exact form of the tolerance; empty for the default

  // The options of `corvane-cli run` that ask the same: --solver, then --layers
  // and --rtol only when they are not the default.
  std::vector<std::string> RunOptions() const;
};

struct SweepDescription {
  std::filesystem::path model;  // the base model, absolute
  std::vector<VariedInput> inputs;
  SamplingMethod sampling = SamplingMethod::kLatinHypercube;
  int variants = 0;  // for the grid: the product of the list lengths
  std::uint64_t seed = 1;
  VariantSolving solving;
  std::vector<std::string> summarised;  // output columns by their table headers
  int summarisedLine = 1;               // where they are listed, for messages
};

// Parses the text of a sweep file; a relative model path is taken from the
// sweep file's folder. A fault gives "line N: ..." as the status text.
Status ParseSweepDescription(std::string_view text, const std::filesystem::path& sweepFile,
                             SweepDescription& description);

// Reads and parses a sweep file; an unreadable file is an I/O failure.
Status ReadSweepDescription(const std::filesystem::path& sweepFile, SweepDescription& description);

// How an input is named in samples.csv and sensitivity.csv: "component: row"
// or the field's name alone.
std::string InputName(const VariedInput& input);

}  // namespace corvane
