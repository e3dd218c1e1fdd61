#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace uninstall_test {

// A fresh folder for one test, removed with everything in it afterwards.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes a file with the given content, creating its folders.
void WriteFile(const std::filesystem::path& file, const std::string& content = "x");
std::string ReadFile(const std::filesystem::path& file);

// Every path below a folder, relative to it: folders end in "/".
std::set<std::string> ListTree(const std::filesystem::path& folder);

// A registry record for a test database: type, root key, subkey, value name.
struct TestRecord {
  char type;
  std::uint32_t root_key;
  std::string subkey;
  std::string value_name;  // "\x01" for the default value
};

// The contents of a test database, written in the byte layout the installer uses.
struct TestDatabase {
  std::string product_name;
  std::string install_folder;
  std::vector<std::string> file_entries;
  std::string start_menu_group;
  std::vector<std::string> shortcut_entries;
  std::vector<TestRecord> registry_records;

  std::string Bytes() const;
};

}  // namespace uninstall_test
