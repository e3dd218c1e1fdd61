#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

// One registry entry to remove: a value, and for type "C" its key as well.
struct RegistryRecord {
  std::uint8_t type = 0;
  std::uint32_t root_key = 0;  // a predefined root key handle, e.g. 0x80000002
  std::string subkey;          // key path below the root, folders divided by "\"
  std::string value_name;      // empty for the key's default (unnamed) value

  bool DeletesKey() const { return type == 'C'; }
};

// Everything an installation left behind, as the installer recorded it.
struct UninstallDatabase {
  std::string product_name;
  std::string install_folder;
  std::vector<std::string> file_entries;      // relative to the install folder
  std::string start_menu_group;               // relative to the applications menu; may be empty
  std::vector<std::string> shortcut_entries;  // absolute paths
  std::vector<RegistryRecord> registry_records;
};

// A database of this size or less counts as destroyed.
inline constexpr std::size_t kDestroyedDatabaseSize = 16;

// Reads the database: zero-ended 8-bit strings and registry records of a 1-byte
// type, a 4-byte little-endian root key and two strings. Returns nothing when the
// database is too short or ends before its last terminator, so that a damaged
// database removes nothing.
std::optional<UninstallDatabase> ParseUninstallDatabase(std::string_view bytes);

}  // namespace uninstall
