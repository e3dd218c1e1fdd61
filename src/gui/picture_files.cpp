#include "gui/picture_files.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QSaveFile>

namespace corvane {

QString CannotWrite(const QString& path, const QString& reason) {
  return QString("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
}

bool WriteBytes(const QString& path, const QByteArray& bytes, QString& error) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
    return true;
  error = CannotWrite(path, file.errorString());
  return false;
}

bool WritePng(const QString& path, const QImage& image, QString& error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return WriteBytes(path, bytes, error);
}

QString ChooseSavePath(QWidget* parent, const QString& title, const QString& folder,
                       const QString& baseName, const QString& suffix, const QString& filter) {
  QFileDialog dialog(parent, title, QDir(folder).filePath(baseName + suffix), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix.mid(1));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace corvane
