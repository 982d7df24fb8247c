// The one place where a path the user sees becomes the bytes the file system takes, and
// back: on Linux the locale's file-name encoding, as QFile has it; on Windows UTF-8, which the
// platform layer turns into the system's wide-character paths.
#pragma once

#include <QFile>
#include <QString>
#include <string>

namespace lv {

inline std::string LocalPath(const QString& shown) {
#ifdef _WIN32
  return shown.toStdString();
#else
  return QFile::encodeName(shown).toStdString();
#endif
}

inline QString ShownPath(const std::string& path) {
#ifdef _WIN32
  return QString::fromStdString(path);
#else
  return QFile::decodeName(path.c_str());
#endif
}

}  // namespace lv
