// The windows' own texts: the title, their messages, the contents window's lines and the info
// panel's lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sw::ui {

// The program's title: the caption of every message box and its name in the task bar.
inline constexpr char ApplicationTitle[] = "Brask - Sektorwerk";

// "Datei "<path>" konnte nicht gefunden werden!"
std::string NotFoundMessage(const std::string& path);
// ""<path>" ist ein Ordner, erwartet wird die .dirbak-Datei eines Backup-Satzes"
std::string SetFolderGivenMessage(const std::string& path);
// Shown when the worker of a run could not be started.
std::string StartFailedMessage(const std::string& errorText);
// Shown in the status bar while a close waits for the runs to end.
std::string CloseWaitsText();

// Above the file list while it shows files dropped from several folders: which folders, each
// by its own name ("Aus 2 Ordnern: autos, texturen").
std::string GatheredFromText(const std::vector<std::string>& folders);
// A drop on the file list of nothing it can show.
std::string NothingDroppedMessage();

// The contents window: how many entries of how many it shows ("12 von 16000 Einträgen"), the
// title of the folder dialog of an extraction, and the message when no entry is selected.
std::string ShownEntriesText(std::uint64_t shown, std::uint64_t total);
std::string ExtractFolderTitle();
std::string NothingSelectedMessage();

// The info panel's twelve lines and the status bar's credit line; both name the project.
std::vector<std::string> InfoLines();
std::string CreditLine();

}  // namespace sw::ui
