#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace uninstall {

// True when the program runs as the removal: its command line (the arguments,
// joined by spaces) ends in the capital letter "U".
bool IsRemovalRun(const std::vector<std::string>& arguments);

// Copies the running program into the temporary-files folder and continues as
// that copy with the argument "U", so that the program file in the install
// folder can go. Returns only when this fails; the removal then runs here.
void ContinueFromTemporaryCopy(const std::filesystem::path& temporary_folder);

// At the end of a removal run: when this process is the temporary copy, the
// copy deletes itself.
void DeleteSelfIfTemporaryCopy(const std::filesystem::path& temporary_folder);

// The running program's own file.
inline constexpr const char* kOwnProgramFile = "/proc/self/exe";

}  // namespace uninstall
