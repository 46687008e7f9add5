#include "ui/WindowTexts.h"

namespace sw::ui {

std::string NotFoundMessage(const std::string& path) {
  return "Datei \"" + path + "\" konnte nicht gefunden werden!";
}

std::string StartFailedMessage(const std::string& errorText) {
  return "Der Vorgang konnte nicht gestartet werden: " + errorText;
}

QString CloseWaitsText() {
  return QStringLiteral("Das Programm endet, sobald der laufende Vorgang abgeschlossen ist.");
}

QStringList InfoLines() {
  return {
      QStringLiteral("Programm-Version: 1.0 Beta"),
      QString(),
      QString(),
      QStringLiteral("programmiert von dem Sektorwerk-Projekt"),
      QString(),
      QStringLiteral("Web-Site:   Sektorwerk-Projekt"),
      QString(),
      QStringLiteral("Email:          Sektorwerk-Projekt"),
      QString(),
      QString(),
      QStringLiteral("Die Benutzung dieser Software ist auf eigene Gefahr!"),
      QStringLiteral("Ich hafte nicht für Datenverluste oder andere Schäden."),
  };
}

QString CreditLine() {
  return QStringLiteral("Sektorwerk-Projekt - Version 1.0 Beta");
}

}  // namespace sw::ui
