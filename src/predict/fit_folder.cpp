#include "predict/fit_folder.h"

#include <cmath>
#include <optional>

#include "common/csv_fields.h"
#include "common/number_format.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "fit/fit_files.h"
#include "fit/posterior_files.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// A fault in one of the fit's files, with its line.
struct FileFault {
  fs::path file;
  int line;
  std::string message;
};

// A CSV file of the fit: its header row and the rows of fields below it.
struct CsvFile {
  fs::path path;
  std::vector<std::string> headers;
  std::vector<std::vector<std::string>> rows;  // row k is on line k + 2

  // The column headed `name`.
  std::size_t Column(const std::string& name) const {
    for (std::size_t column = 0; column < headers.size(); ++column)
      if (Trim(headers[column]) == name) return column;
    throw FileFault{path, 1, "no column \"" + name + "\""};
  }

  std::string Text(std::size_t row, std::size_t column) const { return Trim(rows[row][column]); }

  // The number in a cell; `infinite` says why one that is not finite is refused.
  double Number(std::size_t row, std::size_t column,
                const std::string& infinite = "is not a finite number") const {
    const std::string text = Text(row, column);
    const std::optional<double> value = ReadNumber(text);
    const std::string cell = "\"" + text + "\" in column \"" + Trim(headers[column]) + "\" ";
    if (!value) throw FileFault{path, static_cast<int>(row) + 2, cell + "is not a number"};
    if (!std::isfinite(*value)) throw FileFault{path, static_cast<int>(row) + 2, cell + infinite};
    return *value;
  }
};

// Reads a CSV file whose every line has as many fields as its header.
CsvFile ReadCsv(const fs::path& path) {
  std::string text;
  if (Status status = ReadFileBytes(path, text); !status.ok())
    throw FileFault{path, 0, status.reason()};
  CsvFile file{path, {}, {}};
  const std::vector<std::string> lines = SplitLines(text);
  if (lines.empty() || lines[0].empty()) throw FileFault{path, 1, "the file has no header row"};
  file.headers = CsvFields(lines[0]);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    if (lines[k].empty() && k + 1 == lines.size()) break;
    std::vector<std::string> fields = CsvFields(lines[k]);
    if (fields.size() != file.headers.size())
      throw FileFault{path, static_cast<int>(k) + 1,
                      std::to_string(fields.size()) + " fields where the header has " +
                          std::to_string(file.headers.size())};
    file.rows.push_back(std::move(fields));
  }
  return file;
}

std::vector<FittedParameter> ReadEstimates(const fs::path& path) {
  const CsvFile file = ReadCsv(path);
  const std::size_t name = file.Column("parameter"), estimate = file.Column("estimate"),
                    scale = file.Column("scale");
  if (file.rows.empty()) throw FileFault{path, 2, "no parameter"};
  std::vector<FittedParameter> parameters;
  for (std::size_t row = 0; row < file.rows.size(); ++row) {
    const std::string scaleText = file.Text(row, scale);
    if (scaleText != "log" && scaleText != "linear")
      throw FileFault{path, static_cast<int>(row) + 2,
                      "unknown scale \"" + scaleText + "\" (linear or log)"};
    parameters.push_back({file.Text(row, name), file.Number(row, estimate), scaleText == "log"});
    if (parameters.back().logarithmic && parameters.back().estimate <= 0)
      throw FileFault{path, static_cast<int>(row) + 2,
                      "an estimate on a log scale must be greater than zero"};
  }
  return parameters;
}

// A row and a column per parameter, in the order of the estimates.
std::vector<std::vector<double>> ReadCovariance(const fs::path& path,
                                                const std::vector<FittedParameter>& parameters) {
  const CsvFile file = ReadCsv(path);
  const std::size_t n = parameters.size();
  if (file.rows.size() != n)
    throw FileFault{path, 1,
                    std::to_string(file.rows.size()) + " rows for the " + std::to_string(n) +
                        " parameters of " + kEstimatesFile};
  std::vector<std::vector<double>> covariance(n, std::vector<double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t column = file.Column(parameters[i].name);
    if (file.Text(i, file.Column("parameter")) != parameters[i].name)
      throw FileFault{
          path, static_cast<int>(i) + 2,
          "the row of \"" + parameters[i].name + "\" is expected here, as in " + kEstimatesFile};
    for (std::size_t row = 0; row < n; ++row)
      covariance[row][i] =
          file.Number(row, column,
                      "is not finite: the fit's data could not separate the parameters, and "
                      "its Gaussian cannot be drawn from (sample the fit's posterior instead)");
  }
  for (std::size_t i = 0; i < n; ++i)
    if (covariance[i][i] < 0)
      throw FileFault{path, static_cast<int>(i) + 2, "a variance below zero"};
  return covariance;
}

// The samples' values of each parameter, found by its column's name.
std::vector<std::vector<double>> ReadPosterior(const fs::path& path,
                                               const std::vector<FittedParameter>& parameters) {
  const CsvFile file = ReadCsv(path);
  std::vector<std::size_t> columns;
  for (const FittedParameter& parameter : parameters)
    columns.push_back(file.Column(parameter.name));
  std::vector<std::vector<double>> samples;
  for (std::size_t row = 0; row < file.rows.size(); ++row) {
    std::vector<double>& sample = samples.emplace_back();
    for (std::size_t k = 0; k < parameters.size(); ++k) {
      sample.push_back(file.Number(row, columns[k]));
      if (parameters[k].logarithmic && sample.back() <= 0)
        throw FileFault{path, static_cast<int>(row) + 2,
                        "\"" + parameters[k].name +
                            "\" is on a log scale: its samples must be greater than zero"};
    }
  }
  return samples;
}

}  // namespace

Status ReadFitFolder(const fs::path& folder, FitFolder& fit, fs::path& faulty) {
  std::error_code error;
  if (!fs::is_regular_file(folder / kEstimatesFile, error)) {
    faulty = folder;
    return Status::Fault("the fit folder " + folder.string() + " holds no fit results (no " +
                         kEstimatesFile + "); run the fit into it first");
  }
  try {
    FitFolder read;
    read.parameters = ReadEstimates(folder / kEstimatesFile);
    if (fs::exists(folder / kPosteriorFile, error))
      read.posterior = ReadPosterior(folder / kPosteriorFile, read.parameters);
    // Posterior samples need no Gaussian.
    if (read.posterior.empty())
      read.covariance = ReadCovariance(folder / kCovarianceFile, read.parameters);
    fit = std::move(read);
  } catch (const FileFault& fault) {
    faulty = fault.file;
    return Status::Fault(
        (fault.line > 0 ? "line " + std::to_string(fault.line) + ": " : std::string()) +
        fault.message);
  }
  return Status::Ok();
}

}  // namespace corvane
