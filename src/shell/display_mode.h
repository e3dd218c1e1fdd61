#pragma once

#include <filesystem>
#include <string>

#include "common/status.h"

namespace corvane {

// Display mode 0 writes units with superscript digits ("m³"), mode 1 with
// plain digits ("m3").
inline constexpr int kSuperscriptDisplay = 0;
inline constexpr int kPlainDisplay = 1;

// Reads the display mode from the first line of the file. A missing file or a
// first line that is not an integer is a failure with the reason as its text.
Status ReadDisplayMode(const std::filesystem::path& path, int& displayMode);
// Writes the display mode as the file's one line.
Status WriteDisplayMode(const std::filesystem::path& path, int displayMode);

// Replaces the first "²" by "2" and the first "³" by "3"; later ones stay.
std::string RemoveSuperscripts(std::string caption);

// The captions that follow the display mode on the main window.
std::string RoomVolumeCaption(int displayMode);
std::string AirConcentrationUnitCaption(int displayMode);

// The question of "Change display" for the current mode.
std::string ChangeDisplayQuestion(int displayMode);

}  // namespace corvane
