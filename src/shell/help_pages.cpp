/*
 * Reads a help page and converts it to HTML; a failed read and a failed conversion both give
 * kHelpFileLost.
 */
#include "shell/help_pages.h"

#include "common/text_file.h"
#include "shell/rtf_text.h"

namespace corvane {

Status LoadHelpPage(const std::filesystem::path& page, std::string& html) {
  std::string bytes;
  if (!ReadFileBytes(page, bytes).ok() || !RtfToHtml(bytes, html))
    return Status::Fault(kHelpFileLost);
  return Status::Ok();
}

}  // namespace corvane
