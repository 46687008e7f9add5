// Two runs on one archive at the same moment: an import and a restore on two worker threads,
// and two processes of ours. Every open is exclusive, so the later run meets a file the other
// holds; it must end at once with an error that names that file, and no byte may be lost or
// mixed. The overlap is made certain, not hoped for: the second run starts from inside the
// first one's write into the data file (a hook at that file operation), or while a process
// holds the data file open.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "jobs/SetHold.h"
#include "jobs/Workers.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "tests/reliability/ArchiveScene.h"
#include "tests/support/FaultDisk.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// Runs `second` once, from inside the first write into the data file img, on the thread that
// makes it, while that thread holds the data file and the directory open.
class AtFirstWrite {
 public:
  AtFirstWrite(const std::string& img, std::function<void()> second) : installed_(disk_) {
    disk_.SetHook([this, img, second = std::move(second)](const TracedOperation& operation) {
      if (operation.op == DiskOp::Write && operation.path == img && !fired_.exchange(true)) {
        second();
      }
    });
  }
  ~AtFirstWrite() { disk_.SetHook({}); }
  AtFirstWrite(const AtFirstWrite&) = delete;
  AtFirstWrite& operator=(const AtFirstWrite&) = delete;

  bool Fired() const { return fired_; }
  // For a child process, which must not run the hook again.
  void Quiet() { disk_.SetHook({}); }

 private:
  FaultDisk disk_;
  const platform::DiskInstallation installed_;
  std::atomic<bool> fired_{false};
};

// The error that ended a worker's run, which must be a file error naming one of the archive's
// two files, or the directory backup file of the set the other run holds, as in use.
void ExpectEndedOnHeldFile(const platform::TThread& worker, const ArchiveScene& scene) {
  const std::exception_ptr fatal = worker.FatalException();
  ASSERT_TRUE(fatal) << "the later run did not end through an error";
  try {
    std::rethrow_exception(fatal);
  } catch (const platform::FileError& e) {
    const std::string path = e.Path().string();
    EXPECT_TRUE(path == scene.img || path == scene.dir || path == scene.dirBackup) << e.what();
    EXPECT_TRUE(NamesItsFile(e, path)) << e.what();
    EXPECT_EQ(e.Error().kind, platform::DiskError::InUse) << e.what();
  } catch (...) {
    ADD_FAILURE() << "the later run ended through an error that is no file error";
  }
}

void ImportWhole(const ArchiveScene& scene) {
  jobs::RunRecord record;
  NoProgress progress;
  jobs::RunImport(scene.Import(), record, progress);
  ASSERT_TRUE(scene.Data() == scene.imported);
}

TEST(ConcurrencyTest, AnImportStartedWhileARestoreWritesEndsCleanlyAndTheRestoreCompletes) {
  ArchiveScene scene;
  ImportWhole(scene);
  NoProgress progress;
  jobs::RunRecord importRecord;
  jobs::RunRecord restoreRecord;
  jobs::Importer importer(scene.Import(), importRecord, progress);
  jobs::backupper restorer(scene.Restore(), restoreRecord, progress);
  {
    const AtFirstWrite overlap(scene.img, [&] {
      importer.Resume();
      importer.WaitFor();
    });
    restorer.Resume();
    restorer.WaitFor();
    ASSERT_TRUE(overlap.Fired());
  }
  EXPECT_FALSE(restorer.FatalException()) << restorer.FatalMessage();
  ExpectEndedOnHeldFile(importer, scene);
  EXPECT_EQ(importRecord.ReplacedCount, 0);
  EXPECT_EQ(restoreRecord.ReplacedCount, 4);
  EXPECT_TRUE(scene.Data() == scene.original) << "the restore lost or mixed bytes";
  EXPECT_FALSE(fs::exists(scene.backupFolder));
  EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{});
}

TEST(ConcurrencyTest, ARestoreStartedWhileAnImportWritesEndsCleanlyAndTheImportCompletes) {
  ArchiveScene scene;
  NoProgress progress;
  jobs::RunRecord importRecord;
  jobs::RunRecord restoreRecord;
  jobs::Importer importer(scene.Import(), importRecord, progress);
  // Created at the overlap, so that it takes the set as it is then: every copy of the run is
  // there before the first slot is written.
  std::unique_ptr<jobs::backupper> restorer;
  {
    const AtFirstWrite overlap(scene.img, [&] {
      restorer = std::make_unique<jobs::backupper>(scene.Restore(), restoreRecord, progress);
      EXPECT_EQ(restorer->Inputs().files,
                (std::vector<std::string>{"a.txd", "b.dff", "big.col", "c.txd"}));
      restorer->Resume();
      restorer->WaitFor();
    });
    importer.Resume();
    importer.WaitFor();
    ASSERT_TRUE(overlap.Fired());
  }
  EXPECT_FALSE(importer.FatalException()) << importer.FatalMessage();
  ExpectEndedOnHeldFile(*restorer, scene);
  EXPECT_EQ(restoreRecord.ReplacedCount, 0);
  EXPECT_EQ(importRecord.ReplacedCount, 3);
  EXPECT_TRUE(scene.Data() == scene.imported) << "the import lost or mixed bytes";
  EXPECT_EQ(scene.ExpectWholeBackupCopies(),
            (std::vector<std::string>{"a.txd", "b.dff", "big.col", "c.txd"}));
  EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{});
  ExpectRestoreBringsBackOriginal(scene);
}

// A child process's end: 0 when its run ended through a file error naming `expected`, the
// error's text written to `out`.
int ChildRunEndsOnHeldFile(int out, const std::string& expected, const std::function<void()>& run) {
  try {
    run();
  } catch (const platform::FileError& e) {
    const std::string text = e.what();
    const bool named = e.Path().string() == expected && NamesItsFile(e, expected);
    (void)!::write(out, text.data(), text.size());
    return named ? 0 : 3;
  } catch (...) {
    return 4;
  }
  return 2;  // it ran through
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[512];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

TEST(ConcurrencyTest, ASecondProcessImportingWhileTheFirstWritesEndsCleanly) {
  ArchiveScene scene;
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  int status = -1;
  {
    AtFirstWrite overlap(scene.img, [&] {
      const pid_t child = ::fork();
      if (child == 0) {
        overlap.Quiet();
        ::close(pipeEnds[0]);
        // The first process holds the directory while it writes the data file.
        ::_exit(ChildRunEndsOnHeldFile(pipeEnds[1], scene.dir, [&] {
          jobs::RunRecord record;
          NoProgress progress;
          jobs::RunImport(scene.Import(), record, progress);
        }));
      }
      ::waitpid(child, &status, 0);
    });
    jobs::RunRecord record;
    NoProgress progress;
    jobs::RunImport(scene.Import(), record, progress);
    EXPECT_EQ(record.ReplacedCount, 3);
    ASSERT_TRUE(overlap.Fired());
  }
  ::close(pipeEnds[1]);
  const std::string childError = ReadAll(pipeEnds[0]);
  ::close(pipeEnds[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the second process's run: " << childError;
  EXPECT_TRUE(scene.Data() == scene.imported) << "the two imports mixed their bytes";
  EXPECT_EQ(scene.ExpectWholeBackupCopies().size(), 4U);
  EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{});
  ExpectRestoreBringsBackOriginal(scene);
}

TEST(ConcurrencyTest, AnImportWhileAnotherProcessHoldsTheDataFileEndsBeforeWritingAnything) {
  // Another process of ours (or the game) holds the data file; the import must stop at the
  // first entry, before any copy is kept or any byte is written.
  ArchiveScene scene;
  int held[2];
  int release[2];
  ASSERT_EQ(::pipe(held), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(held[0]);
    ::close(release[1]);
    const platform::FileStream data(scene.img, platform::OpenMode::ReadExisting);
    char byte = 1;
    (void)!::write(held[1], &byte, 1);
    (void)!::read(release[0], &byte, 1);
    ::_exit(0);
  }
  ::close(held[1]);
  ::close(release[0]);
  char byte = 0;
  ASSERT_EQ(::read(held[0], &byte, 1), 1);

  jobs::RunRecord record;
  NoProgress progress;
  bool named = false;
  try {
    jobs::RunImport(scene.Import(), record, progress);
  } catch (const platform::FileError& e) {
    named = e.Path().string() == scene.img && NamesItsFile(e, scene.img);
  }
  ::close(release[1]);
  ::waitpid(child, nullptr, 0);
  ::close(held[0]);

  EXPECT_TRUE(named) << "the import did not end on the held data file";
  EXPECT_EQ(record.ReplacedCount, 0);
  EXPECT_TRUE(scene.Data() == scene.original);
  EXPECT_TRUE(scene.ExpectWholeBackupCopies().empty());
  EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{});
}

// A process of ours (or anything) holding a file until released.
class HoldingChild {
 public:
  explicit HoldingChild(const std::function<void()>& hold) {
    if (::pipe(held_) != 0 || ::pipe(release_) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      hold();
      char byte = 1;
      (void)!::write(held_[1], &byte, 1);
      (void)!::read(release_[0], &byte, 1);
      ::_exit(0);
    }
    char byte = 0;
    (void)!::read(held_[0], &byte, 1);
  }
  ~HoldingChild() {
    char byte = 1;
    (void)!::write(release_[1], &byte, 1);
    if (pid_ > 0) {
      ::waitpid(pid_, nullptr, 0);
    }
    for (const int fd : {held_[0], held_[1], release_[0], release_[1]}) {
      ::close(fd);
    }
  }
  HoldingChild(const HoldingChild&) = delete;
  HoldingChild& operator=(const HoldingChild&) = delete;

 private:
  int held_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
};

TEST(ConcurrencyTest, AProgramHoldingTheDataFileOpenWithoutALockKeepsEveryByteOfIt) {
  // The game under a compatibility layer opens the archive and takes no lock.
  for (const bool backup : {true, false}) {
    ArchiveScene scene;
    const HoldingChild game([&] { (void)!::open(scene.img.c_str(), O_RDONLY); });
    jobs::RunRecord record;
    NoProgress progress;
    try {
      jobs::RunImport(scene.Import(backup), record, progress);
      ADD_FAILURE() << "the import wrote into an archive another program has open";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(e.Path().string(), scene.img);
      EXPECT_NE(std::string(e.what()).find("wird von einem anderen Programm verwendet"),
                std::string::npos);
    }
    EXPECT_EQ(record.ReplacedCount, 0);
    EXPECT_TRUE(scene.Data() == scene.original) << "a byte of the held archive changed";
    if (backup) {
      scene.ExpectWholeBackupCopies();
      scene.ExpectDirBackupWhole();
    }
  }
}

TEST(ConcurrencyTest, ASetHeldByAnotherProcessIsNeitherImportedIntoNorRestored) {
  ArchiveScene scene;
  ImportWhole(scene);
  const HoldingChild other([&] {
    static std::unique_ptr<jobs::SetHold> hold;  // lives until the child ends
    hold = std::make_unique<jobs::SetHold>(scene.dirBackup);
  });
  const auto expectInUse = [&](const std::function<void()>& run) {
    try {
      run();
      ADD_FAILURE() << "a run went ahead on a set another process holds";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(e.Path().string(), scene.dirBackup);
      EXPECT_EQ(e.Error().kind, platform::DiskError::InUse);
      EXPECT_NE(std::string(e.what()).find("wird von einem anderen Programm verwendet"),
                std::string::npos);
    }
  };
  jobs::RunRecord record;
  NoProgress progress;
  expectInUse([&] { jobs::RunImport(scene.Import(), record, progress); });
  expectInUse([&] { jobs::RunRestore(scene.Restore(), record, progress); });
  EXPECT_TRUE(scene.Data() == scene.imported);
  EXPECT_EQ(scene.ExpectWholeBackupCopies().size(), 4U);
  EXPECT_TRUE(fs::exists(scene.dirBackup));
}

}  // namespace
}  // namespace sw::test
