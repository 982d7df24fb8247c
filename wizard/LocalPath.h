// The one place where a path the user sees becomes the bytes the file system takes, and
// back: the locale's file-name encoding, as QFile has it.
#pragma once

#include <QFile>
#include <QString>
#include <string>

namespace lv {

inline std::string LocalPath(const QString& shown) {
  return QFile::encodeName(shown).toStdString();
}

inline QString ShownPath(const std::string& path) {
  return QFile::decodeName(path.c_str());
}

}  // namespace lv
