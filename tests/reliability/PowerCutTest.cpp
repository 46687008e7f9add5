// An import and a restore on a small ext4 file system in an image file, mounted through a loop
// device, cut off by a real power cut: the job runs in a second process that pauses before its
// k-th disk operation; meanwhile this process copies the quiet image file, which is what the
// disk holds if the power goes then. A second copy follows once the data of the files has been
// written back without a journal commit, as the system's write-back does during a long or slow
// run: data on the disk ahead of the names and lengths that lead to it. Mounting a copy
// replays its journal, as the next boot would. On the rebooted disk every slot holds, block by
// block, its bytes from before or after the job; every slot that differs from its original has
// its whole original in the backup set; the set can be picked; and a restore gives the
// original archive. Skipped where loop devices cannot be mounted.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/ProgramRun.h"
#include "platform/Disk.h"
#include "tests/reliability/ArchiveScene.h"
#include "tests/reliability/LoopMount.h"
#include "tests/reliability/PausedRun.h"
#include "tests/reliability/SceneJob.h"
#include "tests/reliability/WriteBack.h"
#include "tests/support/FailureSweep.h"
#include "tests/support/FaultDisk.h"
#include "tests/support/TempFolder.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// Makes this program the run that a test cuts off (see RunCutOff).
constexpr std::string_view kCutOffFlag = "--cut-off-before-operation";

constexpr std::uint64_t kImageBytes = 32ULL << 20;
// The journal commits only when the job syncs, not on a timer while the image is copied.
constexpr const char* kQuietOptions = "commit=600";

// The run that is cut off: the job the arguments name, paused before its k-th disk operation
// twice: for a look at the disk as it is, and again after its files under folder were written
// back.
int RunCutOff(std::uint64_t k, const fs::path& folder, const std::vector<std::string>& job) {
  FaultDisk disk;
  std::atomic<std::uint64_t> seen{0};
  disk.SetHook([&](const TracedOperation&) {
    if (++seen == k) {
      PauseHere();
      WriteBackDataOnly(folder);
      PauseHere();
    }
  });
  try {
    RunJob(job, disk);
  } catch (const std::exception& e) {
    std::cerr << "the run that was to be cut off failed: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

// TMPDIR set for as long as this lives; the scene makes its folder where TMPDIR says.
class TemporaryFolderAt {
 public:
  explicit TemporaryFolderAt(const fs::path& folder) {
    if (const char* old = std::getenv("TMPDIR")) {
      old_ = old;
    }
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TemporaryFolderAt() {
    if (old_) {
      ::setenv("TMPDIR", old_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  TemporaryFolderAt(const TemporaryFolderAt&) = delete;
  TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

 private:
  std::optional<std::string> old_;
};

class PowerCutTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string unavailable = LoopMountUnavailable();
    if (!unavailable.empty()) {
      GTEST_SKIP() << "no power cut on a loop device here: " << unavailable;
    }
    fs::create_directory(mountPoint_);
    try {
      MakeExt4Image(blank_, kImageBytes);
      const LoopMount trial(blank_, mountPoint_, kQuietOptions);
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no power cut on a loop device here: " << e.what();
    }
  }

  // A fresh disk holding the scene, made ready for the job and synced: what was on the disk
  // long before the job ran.
  std::unique_ptr<ArchiveScene> FreshScene(SceneJob job, std::optional<LoopMount>& disk) {
    CopyImage(blank_, disk_);
    disk.emplace(disk_, mountPoint_, kQuietOptions);
    std::unique_ptr<ArchiveScene> scene;
    {
      const TemporaryFolderAt there(mountPoint_);
      scene = std::make_unique<ArchiveScene>();
    }
    PrepareForJob(job, *scene);
    SyncFileSystem(mountPoint_);
    return scene;
  }

  std::vector<TracedOperation> TraceJob(SceneJob job) {
    std::optional<LoopMount> disk;
    const std::unique_ptr<ArchiveScene> scene = FreshScene(job, disk);
    FaultDisk tracer;
    std::vector<TracedOperation> trace =
        TraceRun(tracer, [&] { RunJob(JobArguments(job, *scene), tracer); });
    // Each cut runs on a scene of its own: its operations are told by paths in the scene.
    for (TracedOperation& operation : trace) {
      operation.path = scene->Relative(operation.path);
    }
    return trace;
  }

  // The power goes before the k-th operation (after the end, past the last one); the run goes
  // on to its end on the live disk, and the cut one is checked after its reboot.
  void CutBefore(SceneJob job, std::uint64_t k, std::uint64_t operations) {
    std::optional<LoopMount> disk;
    std::unique_ptr<ArchiveScene> scene = FreshScene(job, disk);
    std::vector<std::string> arguments = {std::string(kCutOffFlag), std::to_string(k),
                                          mountPoint_.string()};
    const std::vector<std::string> named = JobArguments(job, *scene);
    arguments.insert(arguments.end(), named.begin(), named.end());
    {
      PausedRun run(devtools::ThisProgram(), arguments);
      const bool paused = run.WaitForPause();
      EXPECT_EQ(paused, k <= operations) << "the run paused where it has no such operation";
      if (paused) {
        CopyImage(disk_, quiet_);
        run.Resume();
        EXPECT_TRUE(run.WaitForPause()) << "the run did not pause after its write-back";
        CopyImage(disk_, writtenBack_);
        run.Resume();
      }
      EXPECT_EQ(run.Wait(), 0) << "the run did not end well on the live disk";
      if (!paused) {
        CopyImage(disk_, quiet_);
        WriteBackDataOnly(mountPoint_);
        CopyImage(disk_, writtenBack_);
      }
    }
    EXPECT_TRUE(scene->Data() == DataAfterJob(job, *scene))
        << "the live disk does not hold the whole run's result";
    disk.reset();

    for (const fs::path& cut : {quiet_, writtenBack_}) {
      SCOPED_TRACE(cut == quiet_ ? "the disk as it was" : "the disk after a write-back of data");
      // The same paths lead into the rebooted disk.
      const LoopMount rebooted(cut, mountPoint_, "");
      ExpectNothingLostByPowerCut(*scene);
    }
    scene.reset();
  }

  // Every operation of the job, and once more after its end.
  void CutAtEveryOperation(SceneJob job) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<TracedOperation> trace = TraceJob(job);
    ASSERT_GT(trace.size(), 20U);
    FailAtEveryOperation(std::string(SceneJobName(job)) + ", real power cut", trace,
                         PastTheEnd::Tried,
                         [&](const FailurePoint& point) { CutBefore(job, point.k, trace.size()); });
    if (HasFailure()) {
      return;
    }
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "[ reliability ] " << SceneJobName(job) << ", real power cut: " << trace.size() + 1
              << " cuts checked in " << seconds << " s\n";
  }

  TempFolder folder_;
  const fs::path blank_ = folder_.Path() / "blank.img";
  const fs::path disk_ = folder_.Path() / "disk.img";
  const fs::path quiet_ = folder_.Path() / "quiet.img";
  const fs::path writtenBack_ = folder_.Path() / "written-back.img";
  const fs::path mountPoint_ = folder_.Path() / "mnt";
};

TEST_F(PowerCutTest, AnImportCutAtAnyOperationLosesNoOriginalByte) {
  CutAtEveryOperation(SceneJob::Import);
}

TEST_F(PowerCutTest, ARestoreCutAtAnyOperationLeavesASetThatRestoresAll) {
  CutAtEveryOperation(SceneJob::Restore);
}

}  // namespace
}  // namespace sw::test

int main(int argc, char** argv) {
  if (argc >= 4 && argv[1] == sw::test::kCutOffFlag) {
    const std::vector<std::string> job(argv + 4, argv + argc);
    return sw::test::RunCutOff(std::stoull(argv[2]), argv[3], job);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
