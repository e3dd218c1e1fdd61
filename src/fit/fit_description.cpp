/*
 * Reads a fit's TOML description into a `FitDescription`, refusing unknown keys and bad values by
 * throwing `Fault` with the line they sit on. `ReadDescription` reads the solving settings before
 * the Jacobian, because the Jacobian's default and its check depend on the solver. It reads the
 * posterior block before the walker count is checked against the number of parameters.
 * `ParseFitDescription` hands the caller a description only when the whole parse succeeds.
 */
#include "fit/fit_description.h"

#include <toml++/toml.h>

#include <algorithm>

#include "common/text_file.h"
#include "study/description_fields.h"

namespace corvane {
namespace {

using description::Fault;
using description::LineOf;
using description::Number;
using description::RefuseUnknownKeys;
using description::Text;

constexpr int kMostStarts = 1000;

// The prior under "prior" with its keys: "uniform" (also when missing),
// "normal" (mean, sd) or "log-normal" (median, gsd).
Prior ReadPrior(const toml::table& table, const ScaledRange& range, int line) {
  Prior prior;
  // An empty kind leaves `prior` as its default, and the check below treats an empty kind like
  // "uniform".
  const std::string kind = Text(table, "prior", line, false);
  const bool normal = kind == "normal", logNormal = kind == "log-normal";
  if (!kind.empty() && kind != "uniform" && !normal && !logNormal)
    throw Fault{LineOf(*table.get("prior")),
                "unknown prior \"" + kind + "\" (known: uniform, normal, log-normal)"};
  // Each of these keys is allowed only with its own prior: mean and sd with normal, median and gsd
  // with log-normal. Under a uniform prior, any of the four is a fault.
  for (const char* key : {"mean", "sd", "median", "gsd"}) {
    const bool belongs =
        normal ? key == std::string("mean") || key == std::string("sd")
               : logNormal && (key == std::string("median") || key == std::string("gsd"));
    if (table.get(key) && !belongs)
      throw Fault{LineOf(*table.get(key)),
                  std::string("\"") + key + "\" belongs to no prior of this parameter"};
  }
  if (normal) prior = {PriorKind::kNormal, Number(table, "mean", line), Number(table, "sd", line)};
  if (logNormal)
    prior = {PriorKind::kLogNormal, Number(table, "median", line), Number(table, "gsd", line)};
  if (Status checked = CheckPrior(prior, range); !checked.ok())
    throw Fault{LineOf(*table.get("prior")), checked.text()};
  return prior;
}

FitParameter ReadParameter(const toml::table& table) {
  const int line = LineOf(table);
  RefuseUnknownKeys(table, {"table", "component", "row", "start", "min", "max", "scale", "prior",
                            "mean", "sd", "median", "gsd"});
  FitParameter p;
  // This assigns only the `InputName` part of `p`, from the table's naming keys.
  static_cast<InputName&>(p) = description::ReadInputName(table);
  p.start = Number(table, "start", line);
  p.range = {Number(table, "min", line), Number(table, "max", line),
             description::ReadScale(table, line)};
  // The range is checked first, so the start is compared against valid bounds; the start must lie
  // within min..max inclusive, in value units.
  if (Status range = CheckRange(p.range); !range.ok()) throw Fault{line, range.text()};
  if (p.start < p.range.min || p.start > p.range.max)
    throw Fault{line, "\"start\" lies outside \"min\" .. \"max\""};
  p.prior = ReadPrior(table, p.range, line);
  return p;
}

MeasurementFile ReadMeasurementFile(const toml::table& table, const std::filesystem::path& folder) {
  const int line = LineOf(table);
  RefuseUnknownKeys(table, {"file", "weight"});
  MeasurementFile m;
  m.line = line;
  // Measurement files are named relative to the fit file's folder.
  m.file = folder / Text(table, "file", line);
  if (table.get("weight")) {
    m.weight = Number(table, "weight", line);
    // Writing `!(weight > 0)` also refuses NaN, which `weight <= 0` would let through.
    if (!(m.weight > 0)) throw Fault{line, "\"weight\" must be greater than zero"};
  }
  return m;
}

// The tables of an array of tables under `key`; a fault when there are none.
const toml::array& Tables(const toml::table& root, const char* key, const char* none) {
  const toml::node* node = root.get(key);
  const toml::array* list = node ? node->as_array() : nullptr;
  if (!list || list->empty()) throw Fault{1, none};
  for (const toml::node& item : *list)
    if (!item.is_table())
      throw Fault{LineOf(item), std::string("a [[") + key + "]] is not a table"};
  return *list;
}

void ReadStarts(const toml::table& root, FitDescription& d) {
  if (const toml::node* starts = root.get("starts")) {
    // The value is dereferenced only after `is_integer` has passed, by short-circuit evaluation. A
    // value of 1 keeps only the description's own start values, with no Latin hypercube draws.
    if (!starts->is_integer() || *starts->value<std::int64_t>() < 1 ||
        *starts->value<std::int64_t>() > kMostStarts)
      throw Fault{LineOf(*starts),
                  "\"starts\" must be a whole number from 1 to " + std::to_string(kMostStarts)};
    d.starts = static_cast<int>(*starts->value<std::int64_t>());
  }
  if (const toml::node* seed = root.get("seed")) {
    // Negative seeds are refused because the value is then cast to an unsigned 64-bit seed.
    if (!seed->is_integer() || *seed->value<std::int64_t>() < 0)
      throw Fault{LineOf(*seed), "\"seed\" is not a whole number of at least 0"};
    d.seed = static_cast<std::uint64_t>(*seed->value<std::int64_t>());
  }
}

// A whole number of at least `least` under `key`, when there is one.
void ReadCount(const toml::table& table, const char* key, int least, int& count) {
  const toml::node* node = table.get(key);
  if (!node) return;
  const std::optional<std::int64_t> value = node->value<std::int64_t>();
  // The cap of 100000000 keeps the cast to `int` in range; `*value` is read only once `is_integer`
  // holds.
  if (!node->is_integer() || *value < least || *value > 100000000)
    throw Fault{LineOf(*node), std::string("\"") + key + "\" must be a whole number of at least " +
                                   std::to_string(least)};
  count = static_cast<int>(*value);
}

void ReadPosterior(const toml::table& root, FitDescription& d) {
  const toml::node* node = root.get("posterior");
  if (!node) return;
  const toml::table* table = node->as_table();
  if (!table) throw Fault{LineOf(*node), "\"posterior\" is not a table: write [posterior]"};
  RefuseUnknownKeys(*table, {"walkers", "steps", "burn_in", "thin"});
  PosteriorSettings s;
  s.line = LineOf(*table);
  ReadCount(*table, "walkers", 4, s.walkers);
  ReadCount(*table, "steps", 1, s.steps);
  // Burn-in defaults to a quarter of the steps read just above, so `steps` must be read first; for
  // example, steps = 1000 gives 250 unless `burn_in` is given.
  s.burnIn = s.steps / 4;
  ReadCount(*table, "burn_in", 0, s.burnIn);
  ReadCount(*table, "thin", 1, s.thin);
  // The walker count must be even because the ensemble sampler moves the walkers in two halves.
  if (s.walkers % 2 != 0)
    throw Fault{LineOf(*table->get("walkers")), "\"walkers\" must be an even number"};
  // For example, steps = 100 with burn_in = 100 leaves no steps to keep.
  if (s.burnIn >= s.steps)
    throw Fault{s.line, "\"burn_in\" leaves no steps: it must be less than \"steps\" (" +
                            std::to_string(s.steps) + ")"};
  d.posterior = s;
}

// "sensitivities" needs the stiff solver; without the key, RKF45 fits take
// differences.
void ReadJacobian(const toml::table& root, FitDescription& d) {
  const toml::node* node = root.get("jacobian");
  if (!node) {
    // The solving settings must already be read, because the default follows the solver: BDF gets
    // sensitivities and any other solver gets differences.
    d.jacobian =
        d.solving.solver == Solver::kBdf ? FitJacobian::kSensitivities : FitJacobian::kDifferences;
    return;
  }
  // A non-string value gives an empty optional, which matches neither text and ends in the fault.
  const std::optional<std::string> text = node->value<std::string>();
  if (text == "differences") {
    d.jacobian = FitJacobian::kDifferences;
  } else if (text == "sensitivities") {
    if (d.solving.solver != Solver::kBdf)
      throw Fault{LineOf(*node),
                  "\"jacobian = \"sensitivities\"\" needs the stiff solver (solver = \"bdf\")"};
    d.jacobian = FitJacobian::kSensitivities;
  } else {
    throw Fault{LineOf(*node), "\"jacobian\" is \"sensitivities\" or \"differences\""};
  }
}

void ReadDescription(const toml::table& root, const std::filesystem::path& fitFile,
                     FitDescription& d) {
  std::set<std::string> known = {"model",     "starts",   "seed",     "measurements",
                                 "parameter", "jacobian", "posterior"};
  // The solver keys are accepted at the top level beside the fit's own keys.
  known.insert(description::kSolverKeys.begin(), description::kSolverKeys.end());
  RefuseUnknownKeys(root, known);
  d.file = fitFile;
  // `absolute` ensures a bare relative name such as "fit.toml" still yields the working folder,
  // not an empty path.
  const std::filesystem::path folder = std::filesystem::absolute(fitFile).parent_path();
  d.model = folder / Text(root, "model", 1);
  description::ReadSolving(root, d.solving);
  ReadJacobian(root, d);
  ReadStarts(root, d);
  for (const toml::node& file :
       Tables(root, "measurements", "no [[measurements]]: nothing to fit to"))
    d.measurements.push_back(ReadMeasurementFile(*file.as_table(), folder));
  for (const toml::node& parameter :
       Tables(root, "parameter", "no [[parameter]]: nothing to fit")) {
    d.parameters.push_back(ReadParameter(*parameter.as_table()));
  }
  ReadPosterior(root, d);
  // Walkers of the stretch move need at least twice the sampled parameters
  // (a noise scale may be one more).
  if (d.posterior && d.posterior->walkers != 0 &&
      d.posterior->walkers < 2 * static_cast<int>(d.parameters.size() + 1))
    throw Fault{d.posterior->line,
                "\"walkers\" must be at least twice the sampled parameters "
                "and the noise scale: at least " +
                    std::to_string(2 * (d.parameters.size() + 1))};
}

}  // namespace

Status ParseFitDescription(std::string_view text, const std::filesystem::path& fitFile,
                           FitDescription& description) {
  FitDescription parsed;
  const Status status = description::ParseDescription(
      text, fitFile.string(),
      [&](const toml::table& root) { ReadDescription(root, fitFile, parsed); });
  // On a fault, the caller's description is left unchanged.
  if (status.ok()) description = std::move(parsed);
  return status;
}

Status ReadFitDescription(const std::filesystem::path& fitFile, FitDescription& description) {
  std::string text;
  if (Status status = ReadFileBytes(fitFile, text); !status.ok()) return status;
  return ParseFitDescription(text, fitFile, description);
}

int DefaultWalkers(int sampledParameters) {
  // For example, 10 sampled parameters give 32 walkers and 20 give 42.
  return std::max(32, 2 * sampledParameters + 2);
}

std::vector<InputName> ParameterNames(const FitDescription& description) {
  // Each parameter contributes a copy of its `InputName` part.
  return {description.parameters.begin(), description.parameters.end()};
}

}  // namespace corvane
