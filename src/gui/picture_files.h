#pragma once

// Saving a window's pictures: the save dialog, and a write that leaves an
// existing file whole when it fails.

#include <QByteArray>
#include <QString>

class QImage;
class QWidget;

namespace corvane {

// "Cannot write "PATH": REASON", the path as the platform writes it.
QString CannotWrite(const QString& path, const QString& reason);

// Writes `bytes` through a temporary file renamed over `path`; false, with
// the reason in `error`, when it could not.
bool WriteBytes(const QString& path, const QByteArray& bytes, QString& error);

// Writes `image` as a PNG picture, as WriteBytes does.
bool WritePng(const QString& path, const QImage& image, QString& error);

// The save dialog, proposing `baseName` + `suffix` in `folder`; the chosen
// path (given the suffix when the user left it off), empty when cancelled.
QString ChooseSavePath(QWidget* parent, const QString& title, const QString& folder,
                       const QString& baseName, const QString& suffix, const QString& filter);

}  // namespace corvane
