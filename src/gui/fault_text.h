#pragma once

// A fault as the study windows show it: the file it concerns, the message
// and the platform's detail, if any.

#include <QString>
#include <filesystem>

#include "common/status.h"
#include "gui/qt_text.h"

namespace corvane {

inline QString FaultText(const std::filesystem::path& file, const Status& status) {
  QString text = Q(file.string()) + ": " + Q(status.text());
  if (!status.detail().empty()) text += " (" + Q(status.detail()) + ")";
  return text;
}

}  // namespace corvane
