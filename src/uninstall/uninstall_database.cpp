/*
 * Parses the installer's uninstall record into an UninstallDatabase with a cursor that only moves
 * forward. The fields come in a fixed order: product name, install folder, a file list, the menu
 * group, a shortcut list and the registry records, each list closed by its own terminator. Any
 * read that runs past the end makes the whole parse return nothing.
 */
#include "uninstall_database.h"

namespace uninstall {
namespace {

// The value name that stands for a key's default value.
constexpr std::string_view kDefaultValueMark = "\x01";

// Walks through the database bytes; every read fails once the data runs out.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<std::string> ReadString() {
    // The search starts at the cursor; without a terminator the cursor stays where it was and the
    // read fails.
    const std::size_t end = bytes_.find('\0', position_);
    if (end == std::string_view::npos) return std::nullopt;
    std::string text(bytes_.substr(position_, end - position_));
    position_ = end + 1;
    return text;
  }

  std::optional<std::uint8_t> ReadByte() {
    if (position_ >= bytes_.size()) return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[position_++]);
  }

  std::optional<std::uint32_t> ReadUint32LittleEndian() {
    // The position never passes the size, so this subtraction cannot wrap.
    if (bytes_.size() - position_ < 4) return std::nullopt;
    std::uint32_t value = 0;
    // Bytes are assembled from the highest address down, so 02 00 00 80 yields 0x80000002.
    for (int i = 3; i >= 0; --i) {
      value = (value << 8) | static_cast<std::uint8_t>(bytes_[position_ + i]);
    }
    position_ += 4;
    return value;
  }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

// Reads strings up to and including the empty string that ends the list.
std::optional<std::vector<std::string>> ReadStringList(ByteReader& reader) {
  std::vector<std::string> list;
  while (true) {
    std::optional<std::string> text = reader.ReadString();
    if (!text) return std::nullopt;
    // An empty string ends the list, so a list entry can never be empty.
    if (text->empty()) return list;
    list.push_back(std::move(*text));
  }
}

// Reads registry records up to the zero byte in place of a type.
std::optional<std::vector<RegistryRecord>> ReadRegistryRecords(ByteReader& reader) {
  std::vector<RegistryRecord> records;
  while (true) {
    std::optional<std::uint8_t> type = reader.ReadByte();
    if (!type) return std::nullopt;
    if (*type == 0) return records;
    std::optional<std::uint32_t> root_key = reader.ReadUint32LittleEndian();
    if (!root_key) return std::nullopt;
    std::optional<std::string> subkey = reader.ReadString();
    if (!subkey) return std::nullopt;
    std::optional<std::string> value_name = reader.ReadString();
    if (!value_name) return std::nullopt;
    // The mark becomes an empty name, which the registry store treats as the key's default value.
    if (*value_name == kDefaultValueMark) value_name->clear();
    records.push_back({*type, *root_key, std::move(*subkey), std::move(*value_name)});
  }
}

}  // namespace

std::optional<UninstallDatabase> ParseUninstallDatabase(std::string_view bytes) {
  // Anything of 16 bytes or fewer is rejected before reading; bytes after the registry records'
  // ending zero are never examined.
  if (bytes.size() <= kDestroyedDatabaseSize) return std::nullopt;
  ByteReader reader(bytes);
  UninstallDatabase database;

  std::optional<std::string> product_name = reader.ReadString();
  std::optional<std::string> install_folder = reader.ReadString();
  if (!product_name || !install_folder) return std::nullopt;
  std::optional<std::vector<std::string>> file_entries = ReadStringList(reader);
  if (!file_entries) return std::nullopt;
  std::optional<std::string> start_menu_group = reader.ReadString();
  if (!start_menu_group) return std::nullopt;
  std::optional<std::vector<std::string>> shortcut_entries = ReadStringList(reader);
  if (!shortcut_entries) return std::nullopt;
  std::optional<std::vector<RegistryRecord>> registry_records = ReadRegistryRecords(reader);
  if (!registry_records) return std::nullopt;

  // Fields are filled only after every read has succeeded, so no partly read database is returned.
  database.product_name = std::move(*product_name);
  database.install_folder = std::move(*install_folder);
  database.file_entries = std::move(*file_entries);
  database.start_menu_group = std::move(*start_menu_group);
  database.shortcut_entries = std::move(*shortcut_entries);
  database.registry_records = std::move(*registry_records);
  return database;
}

}  // namespace uninstall
