/*
 * Gives the uninstall tests a scratch folder that deletes itself, small file helpers, a tree
 * listing for comparing folder contents, and an encoder that turns a TestDatabase into the
 * zero-separated byte stream the parser reads.
 */
#include "test_support.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace uninstall_test {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (fs::temp_directory_path() / "uninstall-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in place inside pattern's buffer, so afterwards pattern
  // names the folder it made.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a test folder");
  path_ = fs::canonical(pattern);
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, error);
}

void WriteFile(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream content;
  content << stream.rdbuf();
  return content.str();
}

std::set<std::string> ListTree(const fs::path& folder) {
  std::set<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string relative = entry.path().lexically_relative(folder).string();
    // is_directory follows links, so the symlink check lists a link to a folder without the slash;
    // the iterator does not descend into such a link either.
    paths.insert(entry.is_directory() && !entry.is_symlink() ? relative + "/" : relative);
  }
  return paths;
}

namespace {

void AppendString(std::string& bytes, const std::string& text) {
  bytes += text;
  bytes += '\0';
}

}  // namespace

std::string TestDatabase::Bytes() const {
  std::string bytes;
  AppendString(bytes, product_name);
  AppendString(bytes, install_folder);
  for (const std::string& entry : file_entries)
    AppendString(bytes, entry);
  // One zero byte closes the file list, because each entry already carries its own terminator; an
  // empty entry would look the same as this end mark.
  AppendString(bytes, "");
  AppendString(bytes, start_menu_group);
  for (const std::string& entry : shortcut_entries)
    AppendString(bytes, entry);
  AppendString(bytes, "");
  for (const TestRecord& record : registry_records) {
    bytes += record.type;
    // The root key goes out low byte first: 0x80000002 gives 02 00 00 80.
    for (int shift = 0; shift < 32; shift += 8) {
      bytes += static_cast<char>((record.root_key >> shift) & 0xFF);
    }
    AppendString(bytes, record.subkey);
    AppendString(bytes, record.value_name);
  }
  bytes += '\0';
  return bytes;
}

}  // namespace uninstall_test
