// A path given as an archive that names something else, and what the user is told of it.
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
// Whether it names a data file by its name: its file name ends in ".img", in any case. Any other
// file (a ".txd" picked by mistake) has no directory file beside it that the program could find.
bool NamesDataFile(const std::string& archivePath,
                   const platform::PathRules& rules = platform::PathRules::Host());

// What the user is told of a file given as the archive (shown as typed) that names no data file:
// its directory file, or a file whose name does not end in ".img"; empty when it names one.
std::string WrongArchiveFileMessage(const std::string& archivePath, const std::string& shown);
// Datei "<path>" ist die Verzeichnisdatei eines Archivs; bitte die IMG-Datei des Archivs angeben
std::string DirectoryFileGivenMessage(const std::string& path);
// "<path>" ist ein Ordner, erwartet wird die .img-Datei eines Archivs
std::string ArchiveFolderGivenMessage(const std::string& path);

}  // namespace sw::jobs
