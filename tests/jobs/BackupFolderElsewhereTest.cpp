// A backup folder that leads elsewhere (a link to another folder, a folder mounted over it)
// is followed only as far as the set's record allows: whatever else lies in that folder is
// never taken for a copy, written into the archive or deleted.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "jobs/ImportJob.h"
#include "jobs/RestoreJob.h"
#include "tests/jobs/JobScene.h"

namespace sw::jobs {
namespace {

using test::JobScene;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// The user's own folder, which the backup folder leads to: a mod for a.txd and a file of
// c.txd's slot length, both of which must stay as they are.
struct UsersFolder {
  explicit UsersFolder(const JobScene& s)
      : path(s.MakeFolder("mods")),
        a(sw::test::Pattern(std::size_t{2} * 2048, 31)),
        c(sw::test::Pattern(2048, 32)) {
    sw::test::WriteBytes(fs::path(path) / "a.txd", a);
    sw::test::WriteBytes(fs::path(path) / "c.txd", c);
  }
  // What the folder holds besides the user's files.
  Strings Others() const {
    Strings names = sw::test::NamesIn(path);
    std::erase_if(names, [](const std::string& n) { return n == "a.txd" || n == "c.txd"; });
    return names;
  }
  bool Untouched() const {
    return sw::test::ReadBytes(fs::path(path) / "a.txd") == a &&
           sw::test::ReadBytes(fs::path(path) / "c.txd") == c;
  }

  std::string path;
  std::string a;
  std::string c;
};

// The failures of the scenario below, as text; empty when all went as it must.
std::string RunThroughTheUsersFolder(JobScene& s, const UsersFolder& mods) {
  std::string wrong;
  const auto expect = [&](bool holds, const char* what) {
    if (!holds) {
      wrong += std::string(what) + "; ";
    }
  };
  // An import that can take no copy of its own leaves nothing in the user's folder.
  s.Input("a.txd", "new a");
  s.Import({"a.txd"});
  expect(s.record.ReplacedCount == 0 && test::Refused(s.record) == Strings{"a.txd"},
         "a.txd was not refused for the user's file at its copy's place");
  expect(mods.Others().empty(), "a refused import left a file in the user's folder");
  expect(!fs::exists(s.dirBackup), "a refused import left a directory backup file");

  s.Input("b.dff", "new b");
  s.Import({"a.txd", "b.dff"});
  expect(s.record.ReplacedCount == 1, "b.dff was not replaced");
  expect(mods.Others() == Strings{std::string(SetRecordName), "b.dff"},
         "the set is not the record and b.dff's copy");

  s.Restore();
  expect(s.record.ReplacedCount == 1 && s.record.ErrorCount == 0,
         "the restore did not take exactly b.dff");
  expect(s.Data() == s.original, "the restore did not give the archive back");
  expect(mods.Others().empty(), "the set's own files are still there");
  expect(!fs::exists(s.dirBackup), "the finished set is still marked");
  expect(mods.Untouched(), "the user's files changed");
  return wrong;
}

TEST(BackupFolderElsewhereTest, ALinkToTheUsersFolderIsFollowedOnlyAsFarAsTheRecordAllows) {
  if (!sw::test::CanMakeLinks()) {
    GTEST_SKIP() << "this system makes no symbolic links";
  }
  JobScene s;
  const UsersFolder mods(s);
  sw::test::MakeLink(mods.path, s.backupFolder);
  EXPECT_EQ(RunThroughTheUsersFolder(s, mods), "");
  EXPECT_TRUE(mods.Untouched());
  EXPECT_TRUE(fs::is_symlink(s.backupFolder));
}

#ifndef _WIN32
// Runs body in a child process that has a mount namespace of its own (and, for a user
// without the right to mount, a user namespace in which it has it). The child's exit status;
// 77 when no such namespace can be had here.
int InOwnMountNamespace(const std::function<int()>& body) {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  const pid_t child = ::fork();
  if (child == 0) {
    const int flags = uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
    if (::unshare(flags) != 0) {
      ::_exit(77);
    }
    if (uid != 0) {
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      ::_exit(77);
    }
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(BackupFolderElsewhereTest, AFolderMountedOverTheBackupFolderIsFollowedOnlyAsFarAsTheRecord) {
  JobScene s;
  const UsersFolder mods(s);
  s.MakeFolder("gta3_img");
  std::string wrong;
  const int status = InOwnMountNamespace([&] {
    if (::mount(mods.path.c_str(), s.backupFolder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      return 77;
    }
    // The child's findings go to a file the parent reads.
    std::ofstream(s.folder / "findings") << RunThroughTheUsersFolder(s, mods);
    return 0;
  });
  if (status == 77) {
    GTEST_SKIP() << "no mount namespace to mount a folder in";
  }
  ASSERT_EQ(status, 0);
  EXPECT_EQ(sw::test::ReadBytes(s.folder / "findings"), "");
  EXPECT_TRUE(mods.Untouched());
  EXPECT_TRUE(mods.Others().empty());
}
#endif

}  // namespace
}  // namespace sw::jobs
