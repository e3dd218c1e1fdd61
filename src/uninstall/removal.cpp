/*
 * Parses the uninstall database, asks once, then removes what the installation recorded: listed
 * files, the program and install folder, shortcuts, the menu group, registry records and last the
 * product's registration key. A missing or unreadable database, or any answer but Yes, ends the
 * run before anything is touched; no step's result is checked before the completion message.
 */
#include "removal.h"

#include "database_paths.h"
#include "file_removal.h"
#include "uninstall_database.h"

namespace uninstall {
namespace {

// Records go in database order and each result is ignored, so one failed deletion does not stop
// the rest; a type "C" key goes only once it has no subkeys.
void RemoveRegistryRecords(RegistryStore& registry, const UninstallDatabase& database) {
  for (const RegistryRecord& record : database.registry_records) {
    registry.DeleteValue(record.root_key, record.subkey, record.value_name);
    if (record.DeletesKey()) registry.DeleteKey(record.root_key, record.subkey);
  }
}

}  // namespace

std::string RegistrationKey(const std::string& product_name) {
  return "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product_name;
}

void RemoveInstallation(const std::optional<std::string>& database_bytes, MessageBoxes& messages,
                        const RemovalPlaces& places) {
  const std::optional<UninstallDatabase> database =
      database_bytes ? ParseUninstallDatabase(*database_bytes) : std::nullopt;
  if (!database) {
    messages.ShowError("ERROR", "Database is destroyed !");
    return;
  }
  const std::string& product = database->product_name;
  if (!messages.AskYesNo("Uninstall " + product,
                         "This program will remove " + product +
                             " and all of its components from your computer.\n"
                             "Do you wish to proceed?")) {
    return;
  }

  const std::filesystem::path install_folder = FromDatabasePath(database->install_folder);
  RemoveFileEntries(install_folder, database->file_entries);
  RemoveProgramAndInstallFolder(install_folder);
  RemoveShortcuts(database->shortcut_entries);
  RemoveMenuGroup(places.applications_menu, database->start_menu_group);
  RemoveRegistryRecords(places.registry, *database);
  places.registry.DeleteKey(kLocalMachine, RegistrationKey(product));

  messages.ShowInformation("Uninstall Complete",
                           product + " has been successfully removed from your computer.");
}

}  // namespace uninstall
