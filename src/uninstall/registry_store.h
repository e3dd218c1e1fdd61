#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace uninstall {

// The predefined root keys, by the handle values the uninstall database uses.
inline constexpr std::uint32_t kClassesRoot = 0x80000000;
inline constexpr std::uint32_t kCurrentUser = 0x80000001;
inline constexpr std::uint32_t kLocalMachine = 0x80000002;
inline constexpr std::uint32_t kUsers = 0x80000003;
inline constexpr std::uint32_t kCurrentConfig = 0x80000005;

// A small registry held in folders: one folder per root key, one folder per key
// below it, and the key's values as files in the key's ".values" folder. Key
// and value names compare without regard to letter case, as in the registry.
// Names are stored percent-encoded ("%", "/", "@" and a leading "." encoded),
// so that no name can leave its folder or clash with ".values"; the default
// (unnamed) value is the file "@".
//
// Key paths divide their keys by "\"; an empty part makes the path invalid.
class RegistryStore {
 public:
  explicit RegistryStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Creates the key as needed and writes the value; "" names the default value.
  bool SetValue(std::uint32_t root_key, std::string_view key_path, std::string_view value_name,
                std::string_view data);
  // Deletes one value of an existing key.
  bool DeleteValue(std::uint32_t root_key, std::string_view key_path, std::string_view value_name);
  // Deletes a key with its values; fails when it still has subkeys, and for the
  // root key itself.
  bool DeleteKey(std::uint32_t root_key, std::string_view key_path);

  bool KeyExists(std::uint32_t root_key, std::string_view key_path) const;
  bool ValueExists(std::uint32_t root_key, std::string_view key_path,
                   std::string_view value_name) const;

 private:
  std::optional<std::filesystem::path> FindKey(std::uint32_t root_key,
                                               std::string_view key_path) const;
  std::optional<std::filesystem::path> FindValue(std::uint32_t root_key, std::string_view key_path,
                                                 std::string_view value_name) const;

  std::filesystem::path folder_;
};

}  // namespace uninstall
