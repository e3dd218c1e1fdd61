#pragma once

// What the model fuzz targets share: a document with the shipped row labels,
// loaded once, and the shipped output catalogue.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/model_document.h"
#include "report/inspect_report.h"
#include "shell/row_labels.h"

namespace corvane::fuzz {

inline const std::filesystem::path kLabelSet = std::filesystem::path(CORVANE_DATA) / "int" / "sub0";

// A new document with the row labels, as opening a model starts from.
inline const ModelDocument& LabelledDocument() {
  static const ModelDocument document = [] {
    ModelDocument labelled;
    if (!LoadRowLabels(labelled, kLabelSet).ok()) std::abort();
    return labelled;
  }();
  return document;
}

inline const std::vector<std::string>& OutputCatalogue() {
  static const std::vector<std::string> catalogue = [] {
    std::vector<std::string> lines;
    if (!LoadOutputCatalogue(kLabelSet, lines).ok()) std::abort();
    return lines;
  }();
  return catalogue;
}

}  // namespace corvane::fuzz
