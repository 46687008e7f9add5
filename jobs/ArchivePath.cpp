// The archive paths that name something other than a data file, and their messages.
#include "jobs/ArchivePath.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace sw::jobs {
namespace {

// Whether name ends in suffix (written in lower case), in any case.
bool EndsInAnyCase(std::string_view name, std::string_view suffix) {
  // The length is compared first, since the subtraction would wrap for a name shorter than the
  // suffix. For GTA3.DIR the last four of eight characters, .DIR, are compared.
  return name.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(), name.substr(name.size() - suffix.size()).begin(),
                    [](char wanted, char c) {
                      // std::tolower is undefined for negative values, which a plain char can have
                      // for letters outside ASCII, hence the cast.
                      return wanted == std::tolower(static_cast<unsigned char>(c));
                    });
}

}  // namespace

bool NamesDirectoryFile(const std::string& archivePath, const platform::PathRules& rules) {
  // Only the file name counts, so a folder whose name ends in .dir does not make the path a
  // directory file.
  return EndsInAnyCase(rules.FileNamePart(archivePath), ".dir");
}

bool NamesDataFile(const std::string& archivePath, const platform::PathRules& rules) {
  return EndsInAnyCase(rules.FileNamePart(archivePath), ".img");
}

std::string WrongArchiveFileMessage(const std::string& archivePath, const std::string& shown) {
  // Asked first, because a .dir name is no data file either and would otherwise get the general
  // message below. The tests use archivePath; shown only appears in the text.
  if (NamesDirectoryFile(archivePath)) {
    return DirectoryFileGivenMessage(shown);
  }
  if (!NamesDataFile(archivePath)) {
    return "Datei \"" + shown +
           "\" ist keine IMG-Datei (ihr Name endet nicht auf .img); bitte die IMG-Datei des "
           "Archivs angeben";
  }
  return {};
}

std::string DirectoryFileGivenMessage(const std::string& path) {
  return "Datei \"" + path +
         "\" ist die Verzeichnisdatei eines Archivs; bitte die IMG-Datei des Archivs angeben";
}

std::string ArchiveFolderGivenMessage(const std::string& path) {
  return "\"" + path + "\" ist ein Ordner, erwartet wird die .img-Datei eines Archivs";
}

}  // namespace sw::jobs
