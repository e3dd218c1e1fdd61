#include "shell/display_mode.h"

#include <charconv>

#include "common/text_encoding.h"
#include "common/text_file.h"

namespace corvane {

Status ReadDisplayMode(const std::filesystem::path& path, int& displayMode) {
  std::string bytes;
  if (Status status = ReadFileBytes(path, bytes); !status.ok())
    return Status::Fault(status.detail());
  std::vector<std::string> lines = SplitLines(DecodeText(bytes));
  std::string first = lines.empty() ? std::string() : Trim(lines.front());
  int value = 0;
  auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), value);
  if (first.empty() || error != std::errc() || end != first.data() + first.size())
    return Status::Fault("'" + first + "' is not a valid integer value (" + path.string() + ")");
  displayMode = value;
  return Status::Ok();
}

Status WriteDisplayMode(const std::filesystem::path& path, int displayMode) {
  return WriteFileAtomically(path, std::to_string(displayMode) + "\r\n");
}

std::string RemoveSuperscripts(std::string caption) {
  for (auto [superscript, digit] : {std::pair{"²", "2"}, std::pair{"³", "3"}}) {
    std::size_t at = caption.find(superscript);
    if (at != std::string::npos) caption.replace(at, std::string_view(superscript).size(), digit);
  }
  return caption;
}

std::string RoomVolumeCaption(int displayMode) {
  return displayMode == kPlainDisplay ? "Room volume (m3)" : "Room volume (m³)";
}

std::string AirConcentrationUnitCaption(int displayMode) {
  return displayMode == kPlainDisplay ? "(ug/m3)" : "(ug/m³)";
}

std::string ChangeDisplayQuestion(int displayMode) {
  if (displayMode == kSuperscriptDisplay)
    return "Current display contains superscript Arabic numbers.\r"
           "Do you want to REMOVE all superscript characters?";
  return "Current display does not use superscript Arabic numbers.\r"
         "Do you want to ALLOW superscript characters?";
}

}  // namespace corvane
