#include "cli/report_status.h"

#include <iostream>

#include "cli/file_commands.h"

namespace corvane::cli {

int ReportFailure(const Status& status) {
  std::cerr << "corvane-cli: " << status.text();
  if (!status.detail().empty()) std::cerr << " (" << status.detail() << ")";
  std::cerr << '\n';
  return status.isIoFailure() ? kExitIoFailure : kExitFault;
}

}  // namespace corvane::cli
