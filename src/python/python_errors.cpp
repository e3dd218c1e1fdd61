#include "python/python_errors.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include <pybind11/stl.h>

#include "document/table_kinds.h"

namespace corvane::python {
namespace {

namespace py = pybind11;

struct FieldControl {
  const char* control;
  const char* page;
  const char* name;
};

constexpr FieldControl kFieldControls[] = {
    {"Edit_V0", "Building", "Room volume"},
    {"Edit_N0", "Building", "Base ventilation rate"},
    {"Grid_NN", "Building", "Ventilation changes"},
    {"Edit_Air0", "Conditions", "Initial concentration in air"},
    {"Edit_tt", "Conditions", "Duration"},
    {"LB_Output", "Output", "Output options"},
};

std::optional<std::string> PageName(int page) {
  if (page < 0 || page >= static_cast<int>(std::size(kPageNames))) return std::nullopt;
  return kPageNames[page];
}

// The message as a terminal shows it: line breaks inside messages are CRs.
std::string WithLineFeeds(std::string text) {
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

}  // namespace

void ThrowIfFailed(const Status& status) {
  if (status.ok()) return;
  if (status.detail().empty()) throw Fault(status.text());
  throw Fault(status.text() + " (" + status.detail() + ")");
}

void ThrowModelFault(const ModelDocument& document, const CheckOutcome& outcome) {
  const FaultLocation& where = outcome.location;
  const std::string message = WithLineFeeds(outcome.status.text());
  for (const FieldControl& field : kFieldControls)
    if (where.control == field.control)
      throw ModelFault(message, field.page, std::nullopt, field.name);
  for (const TableKind& kind : TableKinds()) {
    if (where.control != kind.gridName) continue;
    const ComponentTable& table = document.table(kind.id);
    std::optional<std::string> column;
    std::optional<std::string> row;
    if (table.isUsedColumn(where.column))
      column = table.name(where.column).empty() ? std::to_string(where.column)
                                                : table.name(where.column);
    if (where.row >= 0 && where.row < table.grid.rowCount()) row = table.grid.cell(0, where.row);
    throw ModelFault(message, kind.title, column, row);
  }
  throw ModelFault(message, PageName(where.page), std::nullopt, std::nullopt);
}

void RegisterErrors() {
  // The exception classes are the Python part's (corvane._errors), so that
  // they carry their fields as Python code expects.
  py::register_exception_translator([](std::exception_ptr raised) {
    try {
      if (raised) std::rethrow_exception(raised);
    } catch (const ModelFault& fault) {
      const py::object type = py::module_::import("corvane._errors").attr("ModelError");
      const py::object error = type(fault.table, fault.column, fault.row, fault.message);
      PyErr_SetObject(type.ptr(), error.ptr());
    } catch (const Fault& fault) {
      const py::object type = py::module_::import("corvane._errors").attr("Error");
      PyErr_SetString(type.ptr(), fault.what());
    } catch (const FileFault& fault) {
      std::error_code error;
      const bool missing = !std::filesystem::exists(fault.file, error);
      const py::object type =
          py::module_::import("builtins").attr(missing ? "FileNotFoundError" : "OSError");
      const py::object exception = type(missing ? ENOENT : EIO, fault.what(), fault.file.string());
      PyErr_SetObject(type.ptr(), exception.ptr());
    }
  });
}

}  // namespace corvane::python
