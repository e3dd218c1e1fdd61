#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

namespace corvane {

// Texts cross between the core (UTF-8 std::string) and Qt here.
inline QString Q(const std::string& text) {
  return QString::fromStdString(text);
}
inline std::string S(const QString& text) {
  return text.toStdString();
}
inline QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}
inline QStringList Q(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines)
    list << Q(line);
  return list;
}

// Messages break lines with a single carriage return; the boxes show line feeds.
inline QString MessageText(const std::string& message) {
  return Q(message).replace(QChar('\r'), QChar('\n'));
}

// A count with its thousands grouped, "64,000", whatever the user's locale.
inline QString CountText(long long count) {
  return QLocale(QLocale::English).toString(count);
}

}  // namespace corvane
