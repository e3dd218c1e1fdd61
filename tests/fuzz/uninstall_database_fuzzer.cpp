// Uninstall database bytes through the uninstall program's reader and the
// test that keeps its file entries inside the install folder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "database_paths.h"
#include "uninstall_database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto database =
      uninstall::ParseUninstallDatabase(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!database) return 0;
  for (const std::string& entry : database->file_entries)
    uninstall::StaysInsideFolder(uninstall::FromDatabasePath(entry));
  return 0;
}
