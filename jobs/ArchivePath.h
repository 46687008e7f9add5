// An archive given by its directory file (.dir) instead of its data file, and its message.
#pragma once

#include <string>

#include "platform/PathRules.h"

namespace sw::jobs {

// Whether a path given as an archive names its directory file instead of its data file: its
// file name ends in ".dir", in any case ("GTA3.DIR"). The directory's path is the archive's
// less its last four characters, plus ".dir", so such a path would make the directory file
// stand for both; it is refused before anything is opened.
bool NamesDirectoryFile(const std::string& archivePath,
                        const platform::PathRules& rules = platform::PathRules::Host());

// Datei "<path>" ist die Verzeichnisdatei eines Archivs; bitte die IMG-Datei des Archivs angeben
std::string DirectoryFileGivenMessage(const std::string& path);

}  // namespace sw::jobs
