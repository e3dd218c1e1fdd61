#include "sweep/planned_variants.h"

#include <system_error>

#include "common/text_file.h"
#include "sweep/variant_files.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

fs::path WaitingModel(const VariantFiles& files) {
  return files.model.string() + ".planned";
}

// The results of a variant's earlier model are not the new model's results.
void RemoveResults(const VariantFiles& files) {
  std::error_code ignored;
  for (const fs::path& stale : {files.concentrationCsv, files.fluxCsv, files.log})
    fs::remove(stale, ignored);
}

}  // namespace

PlannedVariants::PlannedVariants(fs::path folder, int variants, bool earlierPlan)
    : folder_(std::move(folder)),
      variants_(variants),
      earlierPlan_(earlierPlan),
      written_(static_cast<std::size_t>(variants), Written::kNothing) {
  std::error_code error;
  for (const fs::path& made : {folder_, folder_ / kRunsFolder, folder_ / kLogsFolder}) {
    if (fs::is_directory(made, error)) continue;
    if (!fs::create_directories(made, error) || error) {
      made_ = Status::IoFailure("Cannot create the folder " + made.string() + ": " +
                                (error ? error.message() : "it is not a folder"));
      return;
    }
    madeFolders_.push_back(made);
  }
}

Status PlannedVariants::Write(int variant, const std::string& bytes) {
  const VariantFiles files = FilesOfVariant(folder_, variant, variants_);
  Written& written = written_[static_cast<std::size_t>(variant - 1)];
  std::string earlier;
  std::error_code ignored;
  if (fs::exists(files.model, ignored) && ReadFileBytes(files.model, earlier).ok()) {
    if (earlier == bytes) return Status::Ok();
    if (earlierPlan_) {
      written = Written::kWaiting;
      return WriteFileAtomically(WaitingModel(files), bytes, Durability::kDeferred);
    }
    RemoveResults(files);  // a plan that never finished left them
  }
  written = Written::kInPlace;
  return WriteFileAtomically(files.model, bytes, Durability::kDeferred);
}

Status PlannedVariants::PutInPlace() {
  for (int variant = 1; variant <= variants_; ++variant) {
    if (written_[static_cast<std::size_t>(variant - 1)] != Written::kWaiting) continue;
    const VariantFiles files = FilesOfVariant(folder_, variant, variants_);
    RemoveResults(files);
    std::error_code error;
    fs::rename(WaitingModel(files), files.model, error);
    if (error)
      return Status::IoFailure("cannot write " + files.model.string() + ": " + error.message());
  }
  return Status::Ok();
}

void PlannedVariants::TakeBack() {
  std::error_code ignored;
  for (int variant = 1; variant <= variants_; ++variant) {
    const Written written = written_[static_cast<std::size_t>(variant - 1)];
    if (written == Written::kNothing) continue;
    const VariantFiles files = FilesOfVariant(folder_, variant, variants_);
    fs::remove(written == Written::kWaiting ? WaitingModel(files) : files.model, ignored);
  }
  for (auto made = madeFolders_.rbegin(); made != madeFolders_.rend(); ++made)
    fs::remove(*made, ignored);  // only when empty
}

}  // namespace corvane
