#include "embedded_database.h"

#include <cstdint>
#include <fstream>

namespace uninstall {
namespace {

std::uint64_t ReadUint64LittleEndian(const char* bytes) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

}  // namespace

std::optional<std::string> ReadEmbeddedDatabase(const std::filesystem::path& program_file) {
  std::ifstream file(program_file, std::ios::binary);
  if (!file) return std::nullopt;
  file.seekg(0, std::ios::end);
  const std::streamoff file_size = file.tellg();
  if (file_size < static_cast<std::streamoff>(kTrailerSize)) return std::nullopt;

  char trailer[kTrailerSize];
  file.seekg(file_size - static_cast<std::streamoff>(kTrailerSize));
  if (!file.read(trailer, kTrailerSize)) return std::nullopt;
  if (std::string_view(trailer, kTrailerMagic.size()) != kTrailerMagic) return std::nullopt;

  const std::uint64_t block_size = ReadUint64LittleEndian(trailer + kTrailerMagic.size());
  const auto space_before_trailer = static_cast<std::uint64_t>(file_size) - kTrailerSize;
  if (block_size > space_before_trailer) return std::nullopt;

  std::string block(block_size, '\0');
  file.seekg(static_cast<std::streamoff>(space_before_trailer - block_size));
  if (!file.read(block.data(), static_cast<std::streamsize>(block_size))) return std::nullopt;
  return block;
}

}  // namespace uninstall
