// 8-bit text to QString and back, as the system names files.
#include "platform/gui/qt/Text.h"

#include <QByteArray>
#include <QFile>

namespace sw::platform {

QString ToQString(const std::string& text) {
  return QFile::decodeName(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

std::string ToText(const QString& text) {
  return QFile::encodeName(text).toStdString();
}

}  // namespace sw::platform
