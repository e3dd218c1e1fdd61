// The stiff solver against RKF45 on every demonstration model and the fixture
// with every component kind: the printed tables agree to one unit in the last
// printed digit (against the kept RKF45 files of the CSV regression), and the
// full-precision tables agree to 1e-5 relative with a floor of 1e-9 of each
// column's largest value (against RKF45's full-precision files kept in
// fixtures/full_precision), but where RKF45 itself is off, as noted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

struct Agreement {
  const char* model;
  int printedUnits;  // units in the last printed digit
  double relative;
  double floor;  // share of the column's largest value
};

const Agreement kModels[] = {
    {"Fragrance with Langmuir and Freundlich sinks", 1, 1e-5, 1e-9},
    // RKF45 crawls over the encapsulation at 720 h: the interval of 0.001 h
    // there ends at its target without being integrated, which leaves RKF45's
    // rows after it off by up to 1.4e-4 (the air by 2.7e-5, two printed
    // units); the stiff solver's rows agree with a run at tolerances a
    // thousand times tighter to 2e-7.
    {"Particle board sealed after a month", 3, 2e-4, 1e-9},
    {"Settled dust and airborne particles", 1, 1e-5, 1e-9},
    {"Vinyl flooring and sorbing walls", 1, 1e-5, 1e-9},
    // The fine dust's flux crosses zero near 378 h, where it is the
    // difference of two nearly equal terms: 1.6e-9 of the column's largest
    // value apart there.
    {"full", 1, 1e-5, 2e-9},
};

fs::path ModelSource(const std::string& name) {
  return name == "full" ? fs::path(CORVANE_FIXTURES) / "full.svoc"
                        : fs::path(CORVANE_DATA) / "work" / "Demos" / (name + ".svoc");
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + separator.size();
  }
}

// The value of one unit in the last printed digit of a cell ("3.8866E-01"
// gives 1e-5, "3.600" gives 1e-3).
double LastDigitUnit(const std::string& cell) {
  const std::size_t e = cell.find_first_of("Ee");
  const std::string mantissa = cell.substr(0, e);
  const int exponent = e == std::string::npos ? 0 : std::atoi(cell.c_str() + e + 1);
  const std::size_t point = mantissa.find('.');
  const int decimals =
      point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  return std::pow(10.0, exponent - decimals);
}

// The lines of a printed table from its names line on (the kept files start
// with the empty line after the three header lines).
std::vector<std::string> TableLines(const std::string& bytes) {
  std::vector<std::string> lines = Split(bytes, "\r\n");
  while (!lines.empty() && lines.front().rfind("time", 0) != 0)
    lines.erase(lines.begin());
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  return lines;
}

void ExpectPrintedAgreement(const std::string& stiff, const std::string& kept, int units,
                            const std::string& what) {
  const std::vector<std::string> a = TableLines(stiff);
  const std::vector<std::string> b = TableLines(kept);
  ASSERT_EQ(a.size(), b.size()) << what;
  ASSERT_GE(a.size(), 3u) << what;
  EXPECT_EQ(a[0], b[0]) << what;  // names
  EXPECT_EQ(a[1], b[1]) << what;  // units
  int disagreements = 0;
  for (std::size_t row = 2; row < a.size(); ++row) {
    const std::vector<std::string> x = Split(a[row], ",");
    const std::vector<std::string> y = Split(b[row], ",");
    ASSERT_EQ(x.size(), y.size()) << what << " row " << row;
    for (std::size_t col = 0; col < x.size(); ++col) {
      const double unit = std::max(LastDigitUnit(x[col]), LastDigitUnit(y[col]));
      const double difference = std::fabs(std::atof(x[col].c_str()) - std::atof(y[col].c_str()));
      if (difference > units * unit * (1 + 1e-9) && ++disagreements <= 5)
        ADD_FAILURE() << what << " row " << row << " column " << col << ": " << x[col]
                      << " (stiff) against " << y[col] << " (RKF45)";
    }
  }
  EXPECT_EQ(disagreements, 0) << what;
}

// Rows of numbers of a full-precision file, after its header row.
std::vector<std::vector<double>> Numbers(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::vector<std::string> lines = Split(text, "\n");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    std::vector<double> row;
    for (const std::string& cell : Split(lines[i], ","))
      row.push_back(std::strtod(cell.c_str(), nullptr));
    rows.push_back(std::move(row));
  }
  return rows;
}

void ExpectFullPrecisionAgreement(const std::string& stiff, const std::string& kept,
                                  const Agreement& agreement, const std::string& what) {
  EXPECT_EQ(stiff.substr(0, stiff.find('\n')), kept.substr(0, kept.find('\n'))) << what;
  const auto a = Numbers(stiff);
  const auto b = Numbers(kept);
  ASSERT_EQ(a.size(), b.size()) << what;
  ASSERT_FALSE(b.empty()) << what;
  std::vector<double> largest(b.front().size(), 0.0);
  for (const auto& row : b)
    for (std::size_t col = 0; col < row.size() && col < largest.size(); ++col)
      largest[col] = std::max(largest[col], std::fabs(row[col]));
  int disagreements = 0;
  for (std::size_t row = 0; row < a.size(); ++row) {
    ASSERT_EQ(a[row].size(), b[row].size()) << what << " row " << row;
    for (std::size_t col = 0; col < a[row].size(); ++col) {
      const double allowed = std::max(agreement.relative * std::fabs(b[row][col]),
                                      agreement.floor * largest[col]);
      if (std::fabs(a[row][col] - b[row][col]) > allowed && ++disagreements <= 5)
        ADD_FAILURE() << what << " row " << row << " column " << col << ": " << a[row][col]
                      << " (stiff) against " << b[row][col] << " (RKF45)";
    }
  }
  EXPECT_EQ(disagreements, 0) << what;
}

class SolverAgreement : public CliTest {};

TEST_F(SolverAgreement, StiffSolverAgreesWithRkf45OnEveryDemonstrationModel) {
  const fs::path full = folder_ / "full precision";
  fs::create_directory(full);
  for (const Agreement& agreement : kModels) {
    const std::string name = agreement.model;
    const fs::path model = folder_ / (name + ".svoc");
    fs::copy_file(ModelSource(name), model);
    CliRun run = Cli({"run", model.string(), "--solver", "bdf"});
    ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err;
    EXPECT_NE(run.out.find("with the stiff solver"), std::string::npos) << run.out;
    run = Cli({"run", model.string(), "--solver", "bdf", "--precision", "full", "--out",
               full.string()});
    ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err;

    for (const std::string suffix : {".csv", "(Rate).csv"}) {
      const fs::path printed = fs::path(CORVANE_FIXTURES) / "csv" / (name + suffix);
      if (!fs::exists(printed)) continue;
      ExpectPrintedAgreement(Bytes(folder_ / (name + suffix)), Bytes(printed),
                             agreement.printedUnits, name + suffix);
      const fs::path precise = fs::path(CORVANE_FIXTURES) / "full_precision" / (name + suffix);
      ExpectFullPrecisionAgreement(Bytes(full / (name + suffix)), Bytes(precise), agreement,
                                   name + suffix);
    }
  }
}

}  // namespace
}  // namespace corvane
