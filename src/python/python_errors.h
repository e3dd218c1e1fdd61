#pragma once

// The faults the module raises, as C++ exceptions that become Python ones:
// corvane.Error for a fault of the program's, corvane.ModelError for a fault
// of the model with where it lies, FileNotFoundError or OSError for a file.
// Bad names, indices and values raise pybind11's KeyError, IndexError,
// TypeError and ValueError directly.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <pybind11/pybind11.h>

#include "common/fault_location.h"
#include "common/status.h"
#include "document/model_document.h"

namespace corvane::python {

struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A fault of the model: the table (or page), column and row it lies in, where known.
struct ModelFault : std::runtime_error {
  ModelFault(std::string message, std::optional<std::string> table,
             std::optional<std::string> column, std::optional<std::string> row)
      : std::runtime_error(message),
        message(std::move(message)),
        table(std::move(table)),
        column(std::move(column)),
        row(std::move(row)) {}
  std::string message;
  std::optional<std::string> table;
  std::optional<std::string> column;
  std::optional<std::string> row;
};

struct FileFault : std::runtime_error {
  FileFault(const std::string& message, std::filesystem::path file)
      : std::runtime_error(message), file(std::move(file)) {}
  std::filesystem::path file;
};

// The status's message (and its detail) as a Fault, when it is not OK.
void ThrowIfFailed(const Status& status);

// A failed check or compile of `document`, in the words of its tables: the
// component's name for the column and the row's label.
[[noreturn]] void ThrowModelFault(const ModelDocument& document, const CheckOutcome& outcome);

// Turns the exceptions above into the module's Python exceptions.
void RegisterErrors();

}  // namespace corvane::python
