#include "gui/window_layout.h"

#include <QSettings>
#include <QSplitter>
#include <QWidget>
#include <algorithm>

#include "gui/qt_text.h"

namespace corvane {
namespace {

constexpr const char* kGeometryKey = "window/geometry";
constexpr const char* kSplitterGroup = "splitters";

// A window much larger than this only spreads the tables thin.
constexpr QSize kLargestDefault(1600, 1100);

QSettings LayoutFile(const std::filesystem::path& file) {
  return QSettings(Q(file), QSettings::IniFormat);
}

}  // namespace

QSize DefaultWindowSize(const QRect& available) {
  const QSize most = available.size() * 0.92;
  return most.boundedTo(kLargestDefault);
}

void RestoreWindowLayout(QWidget* window, const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) return;
  QSettings settings = LayoutFile(file);
  window->restoreGeometry(settings.value(kGeometryKey).toByteArray());
  settings.beginGroup(kSplitterGroup);
  for (QSplitter* splitter : window->findChildren<QSplitter*>())
    if (!splitter->objectName().isEmpty())
      splitter->restoreState(settings.value(splitter->objectName()).toByteArray());
}

void SaveWindowLayout(const QWidget* window, const std::filesystem::path& file) {
  QSettings settings = LayoutFile(file);
  settings.setValue(kGeometryKey, window->saveGeometry());
  settings.beginGroup(kSplitterGroup);
  for (const QSplitter* splitter : window->findChildren<QSplitter*>())
    if (!splitter->objectName().isEmpty())
      settings.setValue(splitter->objectName(), splitter->saveState());
}

}  // namespace corvane
