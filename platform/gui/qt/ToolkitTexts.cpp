// Qt's translations loaded for a locale.
#include "platform/gui/qt/ToolkitTexts.h"

#include <QLibraryInfo>

namespace sw::platform {

// Loads the qtbase texts that suit the locale from Qt's own translations folder; the caller owns
// the translator and has to install it.
std::unique_ptr<QTranslator> LoadToolkitTexts(const QLocale& locale) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  return translator;
}

}  // namespace sw::platform
