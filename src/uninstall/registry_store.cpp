#include "registry_store.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>
#include <vector>

namespace uninstall {
namespace {

namespace fs = std::filesystem;

constexpr const char* kValuesFolder = ".values";
constexpr const char* kDefaultValueFile = "@";

std::optional<std::string> RootFolderName(std::uint32_t root_key) {
  switch (root_key) {
    case kClassesRoot:
      return "HKEY_CLASSES_ROOT";
    case kCurrentUser:
      return "HKEY_CURRENT_USER";
    case kLocalMachine:
      return "HKEY_LOCAL_MACHINE";
    case kUsers:
      return "HKEY_USERS";
    case kCurrentConfig:
      return "HKEY_CURRENT_CONFIG";
    default:
      return std::nullopt;
  }
}

// The file or folder name for a key or value name.
std::string EncodeName(std::string_view name) {
  if (name.empty()) return kDefaultValueFile;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte == '%' || byte == '/' || byte == '@' || (i == 0 && byte == '.')) {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    } else {
      encoded += static_cast<char>(byte);
    }
  }
  return encoded;
}

std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The entry of the folder whose name matches, regardless of letter case.
std::optional<fs::path> FindEntry(const fs::path& folder, std::string_view name) {
  const std::string wanted = EncodeName(name);
  std::error_code error;
  if (fs::exists(folder / wanted, error)) return folder / wanted;
  const std::string wanted_lowercase = Lowercase(wanted);
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (Lowercase(it->path().filename().string()) == wanted_lowercase) return it->path();
  }
  return std::nullopt;
}

// The keys of a key path, or nothing when a part is empty.
std::optional<std::vector<std::string>> SplitKeyPath(std::string_view key_path) {
  std::vector<std::string> keys;
  if (key_path.empty()) return keys;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = key_path.find('\\', start);
    const std::string_view key = key_path.substr(start, end - start);
    if (key.empty()) return std::nullopt;
    keys.emplace_back(key);
    if (end == std::string_view::npos) return keys;
    start = end + 1;
  }
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(fs::symlink_status(path, error));
}

bool HasSubkeys(const fs::path& key_folder) {
  std::error_code error;
  for (fs::directory_iterator it(key_folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename() != kValuesFolder) return true;
  }
  return false;
}

}  // namespace

std::optional<fs::path> RegistryStore::FindKey(std::uint32_t root_key,
                                               std::string_view key_path) const {
  const std::optional<std::string> root_name = RootFolderName(root_key);
  const std::optional<std::vector<std::string>> keys = SplitKeyPath(key_path);
  if (folder_.empty() || !root_name || !keys) return std::nullopt;
  fs::path key_folder = folder_ / *root_name;
  if (!IsFolder(key_folder)) return std::nullopt;
  for (const std::string& key : *keys) {
    const std::optional<fs::path> found = FindEntry(key_folder, key);
    if (!found || !IsFolder(*found)) return std::nullopt;
    key_folder = *found;
  }
  return key_folder;
}

std::optional<fs::path> RegistryStore::FindValue(std::uint32_t root_key, std::string_view key_path,
                                                 std::string_view value_name) const {
  const std::optional<fs::path> key_folder = FindKey(root_key, key_path);
  if (!key_folder) return std::nullopt;
  return FindEntry(*key_folder / kValuesFolder, value_name);
}

bool RegistryStore::SetValue(std::uint32_t root_key, std::string_view key_path,
                             std::string_view value_name, std::string_view data) {
  const std::optional<std::string> root_name = RootFolderName(root_key);
  const std::optional<std::vector<std::string>> keys = SplitKeyPath(key_path);
  if (folder_.empty() || !root_name || !keys) return false;
  fs::path key_folder = folder_ / *root_name;
  for (const std::string& key : *keys) {
    const std::optional<fs::path> found = FindEntry(key_folder, key);
    key_folder = found ? *found : key_folder / EncodeName(key);
  }
  std::error_code error;
  fs::create_directories(key_folder / kValuesFolder, error);
  if (error) return false;
  const std::optional<fs::path> existing = FindEntry(key_folder / kValuesFolder, value_name);
  std::ofstream file(existing ? *existing : key_folder / kValuesFolder / EncodeName(value_name),
                     std::ios::binary | std::ios::trunc);
  file.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(file);
}

bool RegistryStore::DeleteValue(std::uint32_t root_key, std::string_view key_path,
                                std::string_view value_name) {
  const std::optional<fs::path> value_file = FindValue(root_key, key_path, value_name);
  if (!value_file) return false;
  std::error_code error;
  return fs::remove(*value_file, error);
}

bool RegistryStore::DeleteKey(std::uint32_t root_key, std::string_view key_path) {
  const std::optional<std::vector<std::string>> keys = SplitKeyPath(key_path);
  if (!keys || keys->empty()) return false;
  const std::optional<fs::path> key_folder = FindKey(root_key, key_path);
  if (!key_folder || HasSubkeys(*key_folder)) return false;
  std::error_code error;
  fs::remove_all(*key_folder / kValuesFolder, error);
  if (error) return false;
  return fs::remove(*key_folder, error);
}

bool RegistryStore::KeyExists(std::uint32_t root_key, std::string_view key_path) const {
  return FindKey(root_key, key_path).has_value();
}

bool RegistryStore::ValueExists(std::uint32_t root_key, std::string_view key_path,
                                std::string_view value_name) const {
  return FindValue(root_key, key_path, value_name).has_value();
}

}  // namespace uninstall
