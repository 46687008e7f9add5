// A run holds its archive's directory from start to end: another program that has it open
// keeps the run from starting, one that opens it or puts another file under its name during
// the run stops it before its next slot, and where nothing can hold it (a lock without a
// lease), a slot is still written only where the directory has the records the copy was
// taken from.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "jobs/ImportJob.h"
#include "jobs/RestoreJob.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "tests/jobs/JobScene.h"
#include "tests/support/FaultDisk.h"

namespace sw::jobs {
namespace {

using test::JobScene;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Runs what once, at the import's first write into the data file: a.txd's slot is being
// written, c.txd's is next. The scene's jobs work on its disk meanwhile.
class AtFirstSlotWrite {
 public:
  AtFirstSlotWrite(JobScene& s, std::function<void()> what) : scene_(s), before_(s.disk) {
    s.disk = &disk_;
    disk_.SetHook([this, img = s.archive.img, what = std::move(what)](const auto& operation) {
      if (operation.op == sw::test::DiskOp::Write && operation.path == img &&
          !fired_.exchange(true)) {
        what();
      }
    });
  }
  ~AtFirstSlotWrite() {
    disk_.SetHook({});
    scene_.disk = before_;
  }
  AtFirstSlotWrite(const AtFirstSlotWrite&) = delete;
  AtFirstSlotWrite& operator=(const AtFirstSlotWrite&) = delete;
  bool Fired() const { return fired_; }

 private:
  JobScene& scene_;
  platform::Disk* before_;
  sw::test::FaultDisk disk_;
  std::atomic<bool> fired_{false};
};

void ExpectInUse(const std::function<void()>& run, const std::string& path) {
  try {
    run();
    ADD_FAILURE() << "the run went on";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.Path(), path) << e.what();
    EXPECT_EQ(e.Error().kind, platform::DiskError::InUse) << e.what();
    EXPECT_NE(std::string(e.what()).find("wird von einem anderen Programm verwendet"),
              std::string::npos);
  }
}

// After an import of a.txd and c.txd: on Windows, where nothing came in between, both were
// written; elsewhere the run stopped after a.txd, before c.txd's slot. Either way the set gives
// every byte back.
void ExpectWrittenAsFarAsHeldAndRestorable(JobScene& s, const std::string& a) {
  EXPECT_EQ(s.Slot(1, 2).substr(0, a.size()), a);
#ifdef _WIN32
  EXPECT_EQ(s.record.ReplacedCount, 2);
#else
  EXPECT_EQ(s.record.ReplacedCount, 1);
  EXPECT_EQ(s.Data(), s.OriginalWith(1, a));
#endif
  s.Restore();
  EXPECT_EQ(s.record.ErrorCount, 0);
  EXPECT_EQ(s.Data(), s.original);
}

TEST(HeldDirectoryTest, ADirectoryAnotherProgramHoldsKeepsEitherRunFromStarting) {
  JobScene s;
  s.Input("a.txd", "new a");
  s.Import({"a.txd"});
  const std::string imported = s.Data();
  {
    const platform::FileStream held(sw::platform::HostDisk(), s.archive.dir,
                                    platform::OpenMode::ReadExisting);
    for (const bool backup : {true, false}) {
      ExpectInUse([&] { s.Import({"a.txd"}, backup); }, s.archive.dir);
    }
    ExpectInUse([&] { s.Restore(); }, s.archive.dir);
  }
  EXPECT_EQ(s.Data(), imported);
  s.Restore();
  EXPECT_EQ(s.Data(), s.original);
}

TEST(HeldDirectoryTest, AnotherProgramOpeningTheDirectoryDuringAnImportStopsItBeforeItsNextSlot) {
  JobScene s;
  const std::string a = s.Input("a.txd", "new a");
  s.Input("c.txd", "new c");
  {
    const AtFirstSlotWrite meanwhile(s, [&] {
#ifdef _WIN32
      // Nothing else can open what a run holds.
      EXPECT_THROW(platform::HostDisk().Open(s.archive.dir, platform::OpenMode::ReadExisting),
                   platform::FileError);
#else
      // Another program, that does not wait for the file: its open is refused at once, and
      // the run learns that it was tried.
      const pid_t child = ::fork();
      if (child == 0) {
        ::open(s.archive.dir.c_str(), O_RDONLY | O_NONBLOCK);
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
#endif
    });
#ifdef _WIN32
    s.Import({"a.txd", "c.txd"});
#else
    ExpectInUse([&] { s.Import({"a.txd", "c.txd"}); }, s.archive.dir);
#endif
    ASSERT_TRUE(meanwhile.Fired());
  }
  ExpectWrittenAsFarAsHeldAndRestorable(s, a);
}

TEST(HeldDirectoryTest, ADirectoryReplacedDuringAnImportStopsItBeforeItsNextSlot) {
  JobScene s;
  const std::string a = s.Input("a.txd", "new a");
  s.Input("c.txd", "new c");
  const std::string directory = sw::test::ReadBytes(s.archive.dir);
  // Another tool writes a directory of its own, with c.txd elsewhere, and puts it in place.
  std::vector<sw::test::FixtureEntry> moved = test::SceneEntries();
  moved[2].start = 46;
  bool replaced = false;
  {
    const AtFirstSlotWrite meanwhile(s, [&] {
      sw::test::WriteBytes(s.folder / "new.dir", sw::test::DirectoryBytes(moved));
      std::error_code error;
      fs::rename(s.folder / "new.dir", s.archive.dir, error);
      replaced = !error;
    });
#ifdef _WIN32
    // Nothing replaces a file that a run holds.
    s.Import({"a.txd", "c.txd"});
    EXPECT_FALSE(replaced);
#else
    ExpectInUse([&] { s.Import({"a.txd", "c.txd"}); }, s.archive.dir);
    EXPECT_TRUE(replaced);
#endif
    ASSERT_TRUE(meanwhile.Fired());
  }
  sw::test::WriteBytes(s.archive.dir, directory);  // the other tool undone, for the restore
  ExpectWrittenAsFarAsHeldAndRestorable(s, a);
}

#ifndef _WIN32
TEST(HeldDirectoryTest, WhereNoLeaseGuardsTheDirectoryASlotIsWrittenOnlyWhereItsCopyCameFrom) {
  // A user may hold no lease on a file of another owner: the run then holds it by its lock
  // alone, which a program that takes none does not see.
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root to act as a user who does not own the archive";
  }
  JobScene s;
  const std::string a = s.Input("a.txd", "new a");
  s.Input("c.txd", "new c");
  for (const fs::path& path : {s.folder.Path(), fs::path(s.in)}) {
    fs::permissions(path, fs::perms::all);
  }
  for (const std::string& path : {s.archive.dir, s.archive.img}) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read |
                              fs::perms::others_write);
  }
  std::vector<sw::test::FixtureEntry> moved = test::SceneEntries();
  moved[2].start = 46;  // c.txd
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
      ::_exit(3);
    }
    int outcome = 0;
    try {
      const AtFirstSlotWrite meanwhile(s, [&] {
        // Rewritten in place, by a program that takes no lock.
        const std::string bytes = sw::test::DirectoryBytes(moved);
        const int fd = ::open(s.archive.dir.c_str(), O_WRONLY);
        outcome = fd >= 0 && ::pwrite(fd, bytes.data(), bytes.size(), 0) ==
                                 static_cast<ssize_t>(bytes.size())
                      ? 0
                      : 4;
        ::close(fd);
      });
      JobScene& scene = s;
      scene.Import({"a.txd", "c.txd"});
      if (outcome == 0 &&
          (scene.record.ReplacedCount != 1 || test::Refused(scene.record) != Strings{"c.txd"})) {
        outcome = 5;
      }
    } catch (...) {
      outcome = 6;
    }
    ::_exit(outcome);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "3: not another user, 4: no rewrite, 5: c.txd written, "
                                       "6: the run ended through an error";
  // Neither c.txd's old slot nor the one the directory names now took the file.
  EXPECT_EQ(s.Data(), s.OriginalWith(1, a));
  EXPECT_EQ(sw::test::ReadBytes(s.backupFolder + sw::test::Sep() + "a.txd"), s.OriginalSlot(1, 2));
}
#endif

}  // namespace
}  // namespace sw::jobs
