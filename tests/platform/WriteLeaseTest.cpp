// Writing refuses a file that another program has open, also one that takes no lock (the game
// under a compatibility layer), and stops writing when another program opens it meanwhile.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/Disk.h"
#include "platform/FileError.h"
#include "tests/support/TempFolder.h"

namespace sw::platform {
namespace {

// A child process that runs holding until told to end, after telling that it is there.
class Child {
 public:
  explicit Child(const std::function<void()>& holding) {
    if (::pipe(ready_) != 0 || ::pipe(release_) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      holding();
      char c = 1;
      (void)!::write(ready_[1], &c, 1);
      (void)!::read(release_[0], &c, 1);
      ::_exit(0);
    }
    char c = 0;
    (void)!::read(ready_[0], &c, 1);
  }
  ~Child() {
    char c = 1;
    (void)!::write(release_[1], &c, 1);
    int status = 0;
    if (pid_ > 0) {
      ::waitpid(pid_, &status, 0);
    }
    for (const int fd : {ready_[0], ready_[1], release_[0], release_[1]}) {
      ::close(fd);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

 private:
  int ready_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
};

void ExpectInUse(const std::function<void()>& action, const std::string& path) {
  try {
    action();
    ADD_FAILURE() << "went ahead on a file another program has open";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Error().kind, DiskError::InUse);
    EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("wird von einem anderen Programm verwendet"),
              std::string::npos);
  }
}

TEST(WriteLeaseTest, AFileAnotherProgramHasOpenWithoutALockIsNotOpenedForWriting) {
  const test::TempFolder folder;
  const std::string path = folder / "gta3.img";
  test::WriteBytes(path, "original");
  {
    const Child plainOpener([&] { (void)!::open(path.c_str(), O_RDONLY); });
    for (const OpenMode mode : {OpenMode::WriteExisting, OpenMode::CreateReadWrite}) {
      ExpectInUse([&] { HostDisk().Open(path, mode); }, path);
    }
    EXPECT_NO_THROW(HostDisk().Open(path, OpenMode::ReadExisting));
  }
  EXPECT_EQ(test::ReadBytes(path), "original");
  EXPECT_NO_THROW(HostDisk().Open(path, OpenMode::WriteExisting));
}

TEST(WriteLeaseTest, AnotherProgramOpeningTheFileStopsTheWritesBeforeTheNextBlock) {
  const test::TempFolder folder;
  const std::string path = folder / "gta3.img";
  test::WriteBytes(path, "original");
  const auto file = HostDisk().Open(path, OpenMode::WriteExisting);
  file->WriteAt(0, "N", 1);
  // Opened without blocking, as a program that does not wait: it is refused at once, and
  // the lease break reaches us.
  const Child opener([&] { (void)!::open(path.c_str(), O_RDONLY | O_NONBLOCK); });
  ExpectInUse([&] { file->WriteAt(1, "E", 1); }, path);
  EXPECT_EQ(test::ReadBytes(path), "Nriginal");
}

TEST(WriteLeaseTest, AFileHeldForReadingIsHeldAsAWriteHoldsIt) {
  const test::TempFolder folder;
  const std::string path = folder / "gta3.dir";
  test::WriteBytes(path, "records");
  {
    const Child plainOpener([&] { (void)!::open(path.c_str(), O_RDONLY); });
    ExpectInUse([&] { HostDisk().Open(path, OpenMode::HoldExisting); }, path);
  }
  const auto held = HostDisk().Open(path, OpenMode::HoldExisting);
  EXPECT_NO_THROW(held->ConfirmHeld());
  const Child opener([&] { (void)!::open(path.c_str(), O_RDONLY | O_NONBLOCK); });
  ExpectInUse([&] { held->ConfirmHeld(); }, path);
  char first = 0;
  EXPECT_EQ(held->ReadAt(0, &first, 1), 1U);  // reading still works; it is the hold that broke
}

TEST(WriteLeaseTest, AFileOfAnotherOwnerIsWrittenUnderTheLockAlone) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root to act as another user";
  }
  const test::TempFolder folder;
  const std::string path = folder / "gta3.img";
  test::WriteBytes(path, "original");
  ::chmod(folder.Path().c_str(), 0777);
  ::chmod(path.c_str(), 0666);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // An unprivileged user may not take a lease on a file it does not own.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
      ::_exit(3);
    }
    try {
      const auto file = HostDisk().Open(path, OpenMode::WriteExisting);
      file->WriteAt(0, "O", 1);
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was refused without a lease";
  EXPECT_EQ(test::ReadBytes(path), "Original");
}

}  // namespace
}  // namespace sw::platform
