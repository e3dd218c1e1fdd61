#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace uninstall {

// The uninstall database travels as a data block appended to the program file,
// followed by a fixed 16-byte trailer: the 8 characters "CVUNINDB" and the
// block's length in bytes as an 8-byte little-endian unsigned number.
inline constexpr std::string_view kTrailerMagic = "CVUNINDB";
inline constexpr std::size_t kTrailerSize = 16;

// The data block carried by the given program file, or nothing when the file
// cannot be read or carries no well-formed trailer.
std::optional<std::string> ReadEmbeddedDatabase(const std::filesystem::path& program_file);

}  // namespace uninstall
