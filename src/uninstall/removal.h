#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "message_boxes.h"
#include "registry_store.h"

namespace uninstall {

// Where the removal finds the things outside the install folder.
struct RemovalPlaces {
  std::filesystem::path applications_menu;
  RegistryStore& registry;
};

// The registration key of an installed product below HKEY_LOCAL_MACHINE.
std::string RegistrationKey(const std::string& product_name);

// The removal: checks the database, asks the user, then removes the files, the
// install folder, the shortcuts, the menu group, the registry records and the
// registration key, and reports completion. Nothing is removed when the
// database is missing or damaged, or when the answer is not Yes.
void RemoveInstallation(const std::optional<std::string>& database_bytes, MessageBoxes& messages,
                        const RemovalPlaces& places);

}  // namespace uninstall
