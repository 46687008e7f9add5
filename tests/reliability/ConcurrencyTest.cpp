// Two runs on one archive at the same moment: an import and a restore on two worker threads,
// and two processes of ours. Every open is exclusive, so the later run meets a file the other
// holds; it must end at once with an error that names that file, and no byte may be lost or
// mixed. The overlap is made certain, not hoped for: the second run starts from inside the
// first one's write into the data file (a hook at that file operation), or while a process
// holds the data file open. The second process is the test program itself, run again for the
// same test with a role (tests/support/ChildProcess.h).

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "jobs/SetHold.h"
#include "jobs/Workers.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/PathRules.h"
#include "tests/reliability/ArchiveScene.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FaultDisk.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// Runs `second` once, from inside the first write into the data file img, on the thread that
// makes it, while that thread holds the data file and the directory open. The first run works
// on Disk().
class AtFirstWrite {
 public:
  AtFirstWrite(const std::string& img, std::function<void()> second) {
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
  platform::Disk& Disk() { return disk_; }

 private:
  FaultDisk disk_;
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
  {
    AtFirstWrite overlap(scene.img, [&] {
      importer.Resume();
      importer.WaitFor();
    });
    jobs::backupper restorer(scene.Restore(overlap.Disk()), restoreRecord, progress);
    restorer.Resume();
    restorer.WaitFor();
    ASSERT_TRUE(overlap.Fired());
    EXPECT_FALSE(restorer.FatalException()) << restorer.FatalMessage();
  }
  ExpectEndedOnHeldFile(importer, scene);
  EXPECT_EQ(importRecord.ReplacedCount, 0);
  EXPECT_EQ(restoreRecord.ReplacedCount, 3);
  EXPECT_TRUE(scene.Data() == scene.original) << "the restore lost or mixed bytes";
  EXPECT_FALSE(fs::exists(scene.backupFolder));
  EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{});
}

TEST(ConcurrencyTest, ARestoreStartedWhileAnImportWritesEndsCleanlyAndTheImportCompletes) {
  ArchiveScene scene;
  NoProgress progress;
  jobs::RunRecord importRecord;
  jobs::RunRecord restoreRecord;
  // Created at the overlap, so that it takes the set as it is then: every copy of the run is
  // there before the first slot is written.
  std::unique_ptr<jobs::backupper> restorer;
  {
    AtFirstWrite overlap(scene.img, [&] {
      restorer = std::make_unique<jobs::backupper>(scene.Restore(), restoreRecord, progress);
      EXPECT_EQ(restorer->Inputs().files, (std::vector<std::string>{"a.txd", "b.dff", "big.col"}));
      restorer->Resume();
      restorer->WaitFor();
    });
    jobs::Importer importer(scene.Import(true, overlap.Disk()), importRecord, progress);
    importer.Resume();
    importer.WaitFor();
    ASSERT_TRUE(overlap.Fired());
    EXPECT_FALSE(importer.FatalException()) << importer.FatalMessage();
  }
  ExpectEndedOnHeldFile(*restorer, scene);
  EXPECT_EQ(restoreRecord.ReplacedCount, 0);
  EXPECT_EQ(importRecord.ReplacedCount, 3);
  EXPECT_TRUE(scene.Data() == scene.imported) << "the import lost or mixed bytes";
  EXPECT_EQ(scene.ExpectWholeBackupCopies(),
            (std::vector<std::string>{"a.txd", "b.dff", "big.col"}));
  EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{});
  ExpectRestoreBringsBackOriginal(scene);
}

// The part of ASecondProcessImportingWhileTheFirstWritesEndsBothCleanly that the second process
// does: an import of the first one's scene (the argument: its data file and its mods folder,
// a line each), which must end through a file error naming the held directory. Tells the
// error's text.
void ImportAsSecondProcess() {
  const std::string argument = ChildArgument();
  const std::size_t lineEnd = argument.find('\n');
  ASSERT_NE(lineEnd, std::string::npos);
  const ArchiveScene own;
  jobs::ImportInputs inputs = own.Import();
  inputs.archivePath = argument.substr(0, lineEnd);
  inputs.listFolder = argument.substr(lineEnd + 1);
  const std::string dir = platform::PathRules::Host().Join(
      platform::PathRules::Host().FolderPart(inputs.archivePath), "gta3.dir");
  jobs::RunRecord record;
  NoProgress progress;
  try {
    jobs::RunImport(inputs, record, progress);
    ADD_FAILURE() << "the second import ran through";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.Path().string(), dir) << e.what();
    EXPECT_TRUE(NamesItsFile(e, dir)) << e.what();
    TellParent(e.what());
  }
}

TEST(ConcurrencyTest, ASecondProcessImportingWhileTheFirstWritesEndsBothCleanly) {
  if (ChildRole() == "import") {
    ImportAsSecondProcess();
    return;
  }
  ArchiveScene scene;
  std::string childError;
  int childEnd = -1;
  std::string childOutput;
  {
    AtFirstWrite overlap(scene.img, [&] {
      // The first process holds the directory while it writes the data file.
      ChildProcess child("import", scene.img + "\n" + scene.mods);
      childError = child.Heard();
      childEnd = child.Finish();
      childOutput = child.Output();
    });
    jobs::RunRecord record;
    NoProgress progress;
#ifdef _WIN32
    // No one else can even open what we hold.
    jobs::RunImport(scene.Import(true, overlap.Disk()), record, progress);
    EXPECT_EQ(record.ReplacedCount, 3);
#else
    // The second process's open of the held directory reaches the first as a broken lease:
    // it writes no further slot. What it wrote has its copy, and the restore below undoes it.
    try {
      jobs::RunImport(scene.Import(true, overlap.Disk()), record, progress);
      ADD_FAILURE() << "the first import went on after another program opened its directory";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(e.Path().string(), scene.dir) << e.what();
      EXPECT_EQ(e.Error().kind, platform::DiskError::InUse) << e.what();
    }
    EXPECT_EQ(record.ReplacedCount, 1);
#endif
    ASSERT_TRUE(overlap.Fired());
  }
  EXPECT_EQ(childEnd, 0) << "the second process's run: " << childOutput;
  EXPECT_TRUE(NamesItsFile(std::runtime_error(childError), scene.dir)) << childError;
#ifdef _WIN32
  EXPECT_TRUE(scene.Data() == scene.imported) << "the two imports mixed their bytes";
#endif
  EXPECT_EQ(scene.ExpectWholeBackupCopies().size(), 3U);
  EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{});
  ExpectRestoreBringsBackOriginal(scene);
}

// A plain open of a file, without a lock, as another program makes it: on Windows one that
// lets every other opener in too, so that only our own share mode can keep us out.
class PlainOpen {
 public:
  explicit PlainOpen(const std::string& path) {
#ifdef _WIN32
    handle_ = ::CreateFileW(std::filesystem::path(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
  }
  ~PlainOpen() {
#ifdef _WIN32
    if (handle_ != INVALID_HANDLE_VALUE) {
      ::CloseHandle(handle_);
    }
#else
    if (fd_ >= 0) {
      ::close(fd_);
    }
#endif
  }
  PlainOpen(const PlainOpen&) = delete;
  PlainOpen& operator=(const PlainOpen&) = delete;

  bool Open() const {
#ifdef _WIN32
    return handle_ != INVALID_HANDLE_VALUE;
#else
    return fd_ >= 0;
#endif
  }

 private:
#ifdef _WIN32
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
  int fd_ = -1;
#endif
};

// In a second process started by a HoldingChild (the test program itself, in the same test):
// holds the file it is given as its role says until the first process lets it go. False in
// the test program's own run.
bool HoldAsChild() {
  const std::string role = ChildRole();
  if (role.empty()) {
    return false;
  }
  const std::string path = ChildArgument();
  if (role == "stream") {
    const platform::FileStream held(sw::platform::HostDisk(), path,
                                    platform::OpenMode::ReadExisting);
    TellParent("held");
    WaitForParent();
  } else if (role == "plain") {
    const PlainOpen held(path);
    EXPECT_TRUE(held.Open()) << path;
    TellParent(held.Open() ? "held" : "not held");
    WaitForParent();
  } else if (role == "set") {
    const jobs::SetHold held(path, platform::HostDisk());
    TellParent("held");
    WaitForParent();
  } else {
    ADD_FAILURE() << "no such role: " << role;
  }
  return true;
}

// A second process (of ours, or the game) that holds a file, as HoldAsChild does, for as long
// as this lives.
class HoldingChild {
 public:
  HoldingChild(const std::string& role, const std::string& path)
      : child_(role, path), held_(child_.Heard() == "held") {}

  bool Held() const noexcept { return held_; }
  std::string Output() { return child_.Output(); }

 private:
  ChildProcess child_;
  bool held_;
};

TEST(ConcurrencyTest, AnImportWhileAnotherProcessHoldsTheDataFileEndsBeforeWritingAnything) {
  if (HoldAsChild()) {
    return;
  }
  // Another process of ours (or the game) holds the data file; the import must stop at the
  // first entry, before any copy is kept or any byte is written.
  ArchiveScene scene;
  jobs::RunRecord record;
  NoProgress progress;
  bool named = false;
  {
    HoldingChild other("stream", scene.img);
    ASSERT_TRUE(other.Held()) << other.Output();
    try {
      jobs::RunImport(scene.Import(), record, progress);
    } catch (const platform::FileError& e) {
      named = e.Path().string() == scene.img && NamesItsFile(e, scene.img);
    }
  }
  EXPECT_TRUE(named) << "the import did not end on the held data file";
  EXPECT_EQ(record.ReplacedCount, 0);
  EXPECT_TRUE(scene.Data() == scene.original);
  EXPECT_TRUE(scene.ExpectWholeBackupCopies().empty());
  EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{});
}

TEST(ConcurrencyTest, AProgramHoldingTheDataFileOpenWithoutALockKeepsEveryByteOfIt) {
  if (HoldAsChild()) {
    return;
  }
  // The game (on Linux under a compatibility layer) opens the archive and takes no lock.
  for (const bool backup : {true, false}) {
    ArchiveScene scene;
    HoldingChild game("plain", scene.img);
    ASSERT_TRUE(game.Held()) << game.Output();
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
  if (HoldAsChild()) {
    return;
  }
  ArchiveScene scene;
  ImportWhole(scene);
  HoldingChild other("set", scene.dirBackup);
  ASSERT_TRUE(other.Held()) << other.Output();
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
  EXPECT_EQ(scene.ExpectWholeBackupCopies().size(), 3U);
  EXPECT_TRUE(fs::exists(scene.dirBackup));
}

}  // namespace
}  // namespace sw::test
