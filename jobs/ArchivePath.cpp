// The archive path that names the directory file instead, and its message.
#include "jobs/ArchivePath.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace sw::jobs {

bool NamesDirectoryFile(const std::string& archivePath, const platform::PathRules& rules) {
  constexpr std::string_view Suffix = ".dir";
  const std::string name = rules.FileNamePart(archivePath);
  return name.size() >= Suffix.size() &&
         std::equal(Suffix.begin(), Suffix.end(), name.end() - Suffix.size(),
                    [](char suffix, char c) {
                      return suffix == std::tolower(static_cast<unsigned char>(c));
                    });
}

std::string DirectoryFileGivenMessage(const std::string& path) {
  return "Datei \"" + path +
         "\" ist die Verzeichnisdatei eines Archivs; bitte die IMG-Datei des Archivs angeben";
}

}  // namespace sw::jobs
