#pragma once

// corvane.Model: a model document open in Python, with its file. Inputs are
// named as in sweep descriptions: (table, component, row), or (page, field)
// for the fields of the Building and Conditions pages; a component may also
// be given by its index. A row that holds numbers takes numbers, stored as the
// shortest text that reads back as the same number, as a sweep writes them; a
// row that holds texts (a name, a choice) takes a line of text.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "document/model_document.h"
#include "study/input_cells.h"

namespace corvane::python {

// An input that a key names, as m[key] finds it: where it lies, its name as
// studies take it (the table's title, the component's name, the row as
// given) and its name for messages ("table / component / row").
struct KeyInput {
  FoundInput found;
  InputName name;
  std::string text;
};

// Raises TypeError, KeyError or IndexError as m[key] does.
KeyInput FindKeyInput(const ModelDocument& document, const pybind11::handle& key);

class Model {
 public:
  // A new model from the program's template, as File > New makes it.
  Model();
  // The model in `file`.
  explicit Model(const std::filesystem::path& file);

  // The document; raises ValueError once the model is closed.
  const ModelDocument& document() const;
  const std::optional<std::filesystem::path>& path() const { return path_; }
  bool closed() const { return !document_; }
  void Close() { document_.reset(); }

  // Writes the model file (to its own file when `file` is not given) and
  // from then on belongs to that file.
  void Save(const std::optional<std::filesystem::path>& file);
  // Runs the model checks and the compile; raises ModelError for a fault.
  void Check() const;

  pybind11::object Get(const pybind11::object& key) const;
  void Set(const pybind11::object& key, const pybind11::object& value);

  // The titles of the component tables.
  static std::vector<std::string> Tables();
  // A component table's texts as a frame: its row labels, its components'
  // names and the cells; the table given by title (or grid name) or by index.
  pybind11::object Table(const pybind11::handle& table) const;

  Model Copy() const { return *this; }
  std::string Repr() const;

 private:
  std::optional<ModelDocument> document_;
  std::optional<std::filesystem::path> path_;
};

}  // namespace corvane::python
