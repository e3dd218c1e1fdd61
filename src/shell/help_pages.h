#pragma once

#include <filesystem>
#include <string>

#include "common/status.h"

namespace corvane {

// The rich-text help and note pages in the system folder.
inline constexpr const char* kAboutProgramPage = "About-prog.rtf";
inline constexpr const char* kReferencesPage = "About-ref.rtf";
inline constexpr const char* kDisclaimerPage = "disclaimer.rtf";
inline constexpr const char* kUnitFormulasPage = "Help-U-eqs.rtf";
inline constexpr const char* kVentilationHelpPage = "Help-pg-BLG.rtf";
inline constexpr const char* kOutputOptionsHelpPage = "Help-out-opt.rtf";

inline constexpr const char* kHelpFileLost =
    "The help file is either lost or corrupted. Re-installation is needed.";
inline constexpr const char* kHelpPrintTitle = "Corvane Help File";
inline constexpr const char* kPrinterError = "Printer error detected";

// Reads a help page and converts it to HTML for the viewer. A page that is
// missing, unreadable or not rich text gives kHelpFileLost.
Status LoadHelpPage(const std::filesystem::path& page, std::string& html);

}  // namespace corvane
