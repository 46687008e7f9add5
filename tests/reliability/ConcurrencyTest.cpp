// Two runs on one archive at the same moment: an import and a restore on two worker threads,
// and two processes of ours. Every open is exclusive, so the later run meets a file the other
// holds; it must end at once with an error that names that file, and no byte may be lost or
// mixed. The overlap is made certain, not hoped for: the second run starts from inside the
// first one's write into the data file (a hook at that file operation), or while a process
// holds the data file open.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "jobs/Workers.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "tests/reliability/ArchiveScene.h"
#include "tests/support/FaultSeam.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// Runs `second` once, from inside the first write into the data file img, on the thread that
// makes it, while that thread holds the data file and the directory open.
class AtFirstWrite {
 public:
  AtFirstWrite(const std::string& img, std::function<void()> second) {
    SetOperationHook(
        [this, img, second = std::move(second)](platform::FileOp op, const std::string& path) {
          if (op == platform::FileOp::Write && path == img && !fired_.exchange(true)) {
            second();
          }
        });
  }
  ~AtFirstWrite() { SetOperationHook({}); }
  AtFirstWrite(const AtFirstWrite&) = delete;
  AtFirstWrite& operator=(const AtFirstWrite&) = delete;

  bool Fired() const { return fired_; }

 private:
  std::atomic<bool> fired_{false};
};

// The error that ended a worker's run, which must be a file error naming one of the archive's
// two files.
void ExpectEndedOnArchiveFile(const platform::TThread& worker, const ArchiveScene& scene) {
  const std::exception_ptr fatal = worker.FatalException();
  ASSERT_TRUE(fatal) << "the later run did not end through an error";
  try {
    std::rethrow_exception(fatal);
  } catch (const platform::FileError& e) {
    const std::string path = e.Path().string();
    EXPECT_TRUE(path == scene.img || path == scene.dir) << e.what();
    EXPECT_TRUE(NamesItsFile(e, path)) << e.what();
    EXPECT_EQ(e.SystemError(), EWOULDBLOCK) << e.what();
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
  ExpectEndedOnArchiveFile(importer, scene);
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
  // Created at the overlap, so that it takes the set as it is then: a.txd's copy only.
  std::unique_ptr<jobs::backupper> restorer;
  {
    const AtFirstWrite overlap(scene.img, [&] {
      restorer = std::make_unique<jobs::backupper>(scene.Restore(), restoreRecord, progress);
      EXPECT_EQ(restorer->Inputs().files, std::vector<std::string>{"a.txd"});
      restorer->Resume();
      restorer->WaitFor();
    });
    importer.Resume();
    importer.WaitFor();
    ASSERT_TRUE(overlap.Fired());
  }
  EXPECT_FALSE(importer.FatalException()) << importer.FatalMessage();
  ExpectEndedOnArchiveFile(*restorer, scene);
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
    const AtFirstWrite overlap(scene.img, [&] {
      const pid_t child = ::fork();
      if (child == 0) {
        SetOperationHook({});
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

}  // namespace
}  // namespace sw::test
