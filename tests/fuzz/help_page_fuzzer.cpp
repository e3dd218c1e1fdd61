// Help page bytes through the rich-text reader of the help viewer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/rtf_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string html;
  corvane::RtfToHtml(std::string_view(reinterpret_cast<const char*>(data), size), html);
  return 0;
}
