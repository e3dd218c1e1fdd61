#pragma once

// The variants' model files as a plan writes them, kept so that a plan that
// is refused or stopped part-way can take back what it wrote.
//
// A variant whose file holds the same model is left alone, results and all.
// Where the folder holds an earlier plan of the same samples and a variant's
// model has changed (the base model has), the new model waits beside the old
// one (NAME.svoc.planned) until the whole plan is made; only then does it take
// the old one's place, and the old model's results go. Any other variant is
// written in place. One byte per variant is all that is kept.

#include <filesystem>
#include <string>
#include <vector>

#include "common/status.h"

namespace corvane {

class PlannedVariants {
 public:
  // Makes the folder and its runs/ and logs/ when missing.
  PlannedVariants(std::filesystem::path folder, int variants, bool earlierPlan);
  Status made() const { return made_; }

  // Writes variant k's model (k from 1); any thread, one call per variant.
  Status Write(int variant, const std::string& bytes);

  // The whole plan is made: the waiting models take their places.
  Status PutInPlace();
  // The plan is given up: every file it wrote goes, and the folders it made
  // when they are empty.
  void TakeBack();

 private:
  enum class Written : char { kNothing, kInPlace, kWaiting };

  std::filesystem::path folder_;
  int variants_;
  bool earlierPlan_;
  std::vector<Written> written_;
  std::vector<std::filesystem::path> madeFolders_;  // deepest last
  Status made_ = Status::Ok();
};

}  // namespace corvane
