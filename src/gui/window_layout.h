#pragma once

#include <QRect>
#include <QSize>
#include <filesystem>

class QWidget;

namespace corvane {

// The size a main window opens at on a screen whose free area is
// `available`: most of the screen, never larger than it.
QSize DefaultWindowSize(const QRect& available);

// The window's size and place and the positions of its named splitters,
// kept in an ini file between sessions. Restoring from a missing or foreign
// file leaves the window as it is; a file that cannot be written is passed
// over, as these are conveniences.
void RestoreWindowLayout(QWidget* window, const std::filesystem::path& file);
void SaveWindowLayout(const QWidget* window, const std::filesystem::path& file);

}  // namespace corvane
