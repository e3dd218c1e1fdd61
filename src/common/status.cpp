#include "common/status.h"

namespace corvane {

Status Status::IoFailure(std::string detail) {
  return Status(Kind::kIoFailure, kFileIoError, std::move(detail));
}

}  // namespace corvane
