// MS Sans Serif where it is installed, else the nearest sans-serif face.
#include "platform/gui/qt/ClassicFont.h"

#include <QFontDatabase>
#include <QStringList>

#include "platform/gui/TextFit.h"

namespace sw::platform {

QFont ClassicFont() {
  // In order of how close their metrics come to MS Sans Serif.
  static const QStringList candidates = {
      QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
      QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
  const QStringList installed = QFontDatabase::families();
  QFont font;
  font.setStyleHint(QFont::SansSerif);
  for (const QString& family : candidates) {
    if (installed.contains(family, Qt::CaseInsensitive)) {
      font.setFamily(family);
      break;
    }
  }
  font.setPixelSize(WindowFontPixels);
  return font;
}

}  // namespace sw::platform
