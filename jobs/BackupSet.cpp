// The paths of a backup set derived from the archive's and from its directory backup file's.
#include "jobs/BackupSet.h"

namespace sw::jobs {
namespace {

// The lengths of ".img" and ".dirbak"; what they drop is never checked.
constexpr std::size_t DataExtensionLength = 4;
constexpr std::size_t DirBackupExtensionLength = 7;

}  // namespace

std::string BaseName(const std::string& archivePath, const platform::PathRules& rules) {
  return platform::DropLast(rules.FileNamePart(archivePath), DataExtensionLength);
}

std::string BackupFolderOfArchive(const std::string& archivePath,
                                  const platform::PathRules& rules) {
  // Join adds no separator after a root ("D:\", "/") and none to an empty folder part, so a
  // relative archive path keeps its backup folder beside it.
  return rules.Join(rules.FolderPart(archivePath), BaseName(archivePath, rules) + "_img");
}

std::string DirBackupFileOfArchive(const std::string& archivePath) {
  return platform::DropLast(archivePath, DataExtensionLength) + ".dirbak";
}

std::string BackupFolderOfDirBackup(const std::string& dirBackupPath,
                                    const platform::PathRules& rules) {
  const std::string base =
      platform::DropLast(rules.FileNamePart(dirBackupPath), DirBackupExtensionLength);
  return rules.Join(rules.FolderPart(dirBackupPath), base + "_img");
}

std::string SetLockOfDirBackup(const std::string& dirBackupPath, const platform::PathRules& rules) {
  // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "." + std::string.
  std::string name = ".";
  name += rules.FileNamePart(dirBackupPath);
  name += ".sektorwerk-lock";
  return rules.Join(rules.FolderPart(dirBackupPath), name);
}

}  // namespace sw::jobs
