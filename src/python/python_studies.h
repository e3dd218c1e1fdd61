#pragma once

// corvane.sweep and corvane.fit: a sweep run here, as `corvane-cli sweep run`
// runs it, and a fit, as `corvane-cli fit` runs it, each from its description
// file. What they give back is what their files hold: the sweep's summary
// and sensitivity files in its folder, the fit's files as texts (and written
// to a folder when one is given).

#include <filesystem>
#include <optional>

#include <pybind11/pybind11.h>

namespace corvane::python {

pybind11::dict RunSweep(const std::filesystem::path& description, const std::filesystem::path& out,
                        std::optional<int> jobs, const pybind11::object& stopEvent);

pybind11::dict RunFitDescription(const std::filesystem::path& description,
                                 const std::optional<std::filesystem::path>& out,
                                 std::optional<int> jobs, bool saveModel,
                                 const pybind11::object& stopEvent);

}  // namespace corvane::python
