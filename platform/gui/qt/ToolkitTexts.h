// Qt's own texts in the system's language.
#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>

namespace sw::platform {

// Qt's own texts (dialog buttons, the file dialog's labels) for locale, from the translations
// installed with Qt; null when there are none for that language.
std::unique_ptr<QTranslator> LoadToolkitTexts(const QLocale& locale);

}  // namespace sw::platform
