// The slab rooms of the validation page (doc/validation.md, written by
// scripts/validation.py): their model files, their parameters, and the
// analytic air concentration of each.
//
//   validation_cases write DIR       writes DIR/NAME.svoc for every case and
//                                    DIR/cases.tsv, one line of parameters each
//   validation_cases air NAME T...   prints the analytic air concentration
//                                    (ug/m3) at each time T (h), one a line
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/model_file.h"
#include "support/analytic_slab.h"
#include "support/slab_cases.h"

namespace corvane {
namespace {

// The slabs of the run tests, and two more: a sink whose gas film resists
// nothing, and an emitting board whose gas film and slab resist alike (Bi 1).
std::vector<SlabCase> ValidationCases() {
  std::vector<SlabCase> cases(std::begin(kSlabCases), std::end(kSlabCases));
  cases.push_back(
      {"3 mm vinyl sink, no gas film", {30, 0.5, 20, 0.003, 1e-9, 1e5, 1e6, 0, 1000}, 240});
  cases.push_back(
      {"20 mm board, Bi 1, first month", {30, 0.5, 10, 0.02, 1e-7, 1e4, 0.05, 1e6, 0}, 720});
  return cases;
}

// A file name from a case's description: lower-case letters and digits, the
// rest one hyphen ("12.7 mm gypsum sink, first day" -> "12-7-mm-gypsum-sink-first-day").
std::string CaseName(const std::string& what) {
  std::string name;
  for (char c : what) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else if (!name.empty() && name.back() != '-')
      name += '-';
  }
  if (!name.empty() && name.back() == '-') name.pop_back();
  return name;
}

int WriteCases(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::ofstream table(folder / "cases.tsv");
  table << "name\twhat\thours\tV\tN\tA\tL\tD\tK\tkg\tC0\tS\n";
  for (const SlabCase& c : ValidationCases()) {
    const std::string name = CaseName(c.what);
    ModelDocument document = SlabModel(c.slab, c.hours);
    document.outputPoints = 6;  // 1000 points: the early times, where the slicing is off most
    const Status status = WriteModel(folder / (name + ".svoc"), document);
    if (!status.ok()) {
      std::fprintf(stderr, "validation_cases: %s\n", status.text().c_str());
      return 2;
    }
    const SlabRoom& s = c.slab;
    table << name << '\t' << c.what << '\t' << c.hours;
    for (double value : {s.V, s.N, s.A, s.L, s.D, s.K, s.kg, s.C0, s.S})
      table << '\t' << value;
    table << '\n';
  }
  return table.good() ? 0 : 2;
}

int PrintAirConcentrations(const std::string& name, int count, char** times) {
  for (const SlabCase& c : ValidationCases()) {
    if (CaseName(c.what) != name) continue;
    try {
      for (int i = 0; i < count; ++i)
        std::printf("%.17g\n", AnalyticAirConcentration(c.slab, std::atof(times[i])));
    } catch (const std::invalid_argument& fault) {
      std::fprintf(stderr, "validation_cases: %s\n", fault.what());
      return 64;
    }
    return 0;
  }
  std::fprintf(stderr, "validation_cases: no case named '%s'\n", name.c_str());
  return 64;
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "write" && argc == 3) return corvane::WriteCases(argv[2]);
  if (command == "air" && argc >= 3)
    return corvane::PrintAirConcentrations(argv[2], argc - 3, argv + 3);
  std::fprintf(stderr, "usage: validation_cases write DIR | air NAME T...\n");
  return 64;
}
