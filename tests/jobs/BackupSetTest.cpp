// Where a backup set lies beside its archive, by the Windows and by the POSIX rules.
#include "jobs/BackupSet.h"

#include <gtest/gtest.h>

#include <string>

namespace sw::jobs {
namespace {

using platform::PathRules;

struct ArchiveCase {
  std::string archive;
  std::string base;
  std::string folder;
  std::string dirBackup;
};

void ExpectBackupSets(const PathRules& rules, std::initializer_list<ArchiveCase> cases) {
  for (const ArchiveCase& c : cases) {
    EXPECT_EQ(BaseName(c.archive, rules), c.base) << c.archive;
    EXPECT_EQ(BackupFolderOfArchive(c.archive, rules), c.folder) << c.archive;
    EXPECT_EQ(DirBackupFileOfArchive(c.archive), c.dirBackup) << c.archive;
    // The restore window finds the same folder from the directory backup file.
    EXPECT_EQ(BackupFolderOfDirBackup(c.dirBackup, rules), c.folder) << c.dirBackup;
  }
}

TEST(BackupSetTest, WindowsArchivesGetTheirSetBesideThem) {
  ExpectBackupSets(
      PathRules::Windows(),
      {
          {R"(D:\game\models\gta3.img)", "gta3", R"(D:\game\models\gta3_img)",
           R"(D:\game\models\gta3.dirbak)"},
          // A drive's root folder part already ends in "\": one separator, D:\gta3_img.
          {R"(D:\gta3.img)", "gta3", R"(D:\gta3_img)", R"(D:\gta3.dirbak)"},
          {"D:gta3.img", "gta3", R"(D:\gta3_img)", "D:gta3.dirbak"},
          // No folder part: the set stays beside the archive, not in the drive's root.
          {"gta3.img", "gta3", "gta3_img", "gta3.dirbak"},
          // The four dropped characters are not checked.
          {R"(D:\m\gta3.xyz)", "gta3", R"(D:\m\gta3_img)", R"(D:\m\gta3.dirbak)"},
          {R"(D:\m\.img)", "", R"(D:\m\_img)", R"(D:\m\.dirbak)"},
      });
}

TEST(BackupSetTest, PosixArchivesGetTheirSetBesideThem) {
  ExpectBackupSets(
      PathRules::Posix(),
      {
          {"/game/models/gta3.img", "gta3", "/game/models/gta3_img", "/game/models/gta3.dirbak"},
          {"/gta3.img", "gta3", "/gta3_img", "/gta3.dirbak"},
          {"gta3.img", "gta3", "gta3_img", "gta3.dirbak"},
          {"models/gta3.img", "gta3", "models/gta3_img", "models/gta3.dirbak"},
          {"/m/.img", "", "/m/_img", "/m/.dirbak"},
      });
}

TEST(BackupSetTest, ShortDirectoryBackupNamesLeadToTheBareImgFolder) {
  EXPECT_EQ(BackupFolderOfDirBackup(R"(D:\game\abc.dir)", PathRules::Windows()), R"(D:\game\_img)");
  EXPECT_EQ(BackupFolderOfDirBackup("D:.dirbak", PathRules::Windows()), R"(D:\_img)");
  EXPECT_EQ(BackupFolderOfDirBackup("/game/abc.dir", PathRules::Posix()), "/game/_img");
  EXPECT_EQ(BackupFolderOfDirBackup("/x", PathRules::Posix()), "/_img");
}

TEST(BackupSetTest, ArchivesWithDifferentBaseNamesInOneFolderHaveSeparateSets) {
  EXPECT_NE(BackupFolderOfArchive("/m/gta3.img", PathRules::Posix()),
            BackupFolderOfArchive("/m/gta4.img", PathRules::Posix()));
  EXPECT_NE(DirBackupFileOfArchive("/m/gta3.img"), DirBackupFileOfArchive("/m/gta4.img"));
}

}  // namespace
}  // namespace sw::jobs
