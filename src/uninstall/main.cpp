// The uninstall program: removes an installation as recorded in the database
// that travels appended to this program's file. Always ends with exit code 0.
#include <exception>
#include <string>
#include <vector>

#include "choose_message_boxes.h"
#include "embedded_database.h"
#include "registry_store.h"
#include "removal.h"
#include "temporary_copy.h"
#include "user_environment.h"
#include "user_folders.h"

namespace {

void RunRemoval(const uninstall::UserEnvironment& environment) {
  using namespace uninstall;
  const std::optional<std::string> database = ReadEmbeddedDatabase(kOwnProgramFile);
  const std::unique_ptr<MessageBoxes> messages = ChooseMessageBoxes(environment);
  RegistryStore registry(RegistryFolder(environment));
  RemoveInstallation(database, *messages, {ApplicationsMenuFolder(environment), registry});
}

}  // namespace

int main(int argc, char** argv) {
  using namespace uninstall;
  const UserEnvironment environment = UserEnvironment::FromProcess();
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!IsRemovalRun(arguments)) ContinueFromTemporaryCopy(environment.temporary_folder);
  try {
    RunRemoval(environment);
  } catch (const std::exception&) {
    // A failure is skipped like every other failed removal; the exit code stays 0.
  }
  DeleteSelfIfTemporaryCopy(environment.temporary_folder);
  return 0;
}
