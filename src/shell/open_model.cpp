/*
 * Clears the tables, reloads their row labels and then reads the model; a label failure stops
 * before the file is read.
 */
#include "shell/open_model.h"

#include "document/model_file.h"
#include "shell/row_labels.h"

namespace corvane {

Status OpenModelDocument(ModelDocument& document, const std::filesystem::path& modelFile,
                         const std::filesystem::path& labelSet) {
  document.clearTables();
  if (Status status = LoadRowLabels(document, labelSet); !status.ok()) return status;
  return ReadModel(modelFile, document);
}

}  // namespace corvane
