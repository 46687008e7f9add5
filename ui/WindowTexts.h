#pragma once

#include <string>

#include <QString>
#include <QStringList>

namespace sw::ui {

// The program's title: the caption of every message box and its name on the desktop.
inline constexpr char ApplicationTitle[] = "Brask - Sektorwerk";

// "Datei "<path>" konnte nicht gefunden werden!"
std::string NotFoundMessage(const std::string& path);
// Shown when the worker of a run could not be started.
std::string StartFailedMessage(const std::string& errorText);
// Shown in the status bar while a close waits for the runs to end.
QString CloseWaitsText();

// The info panel's twelve lines and the status bar's credit line; both name the project.
QStringList InfoLines();
QString CreditLine();

}  // namespace sw::ui
