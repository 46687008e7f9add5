// The directory file of an archive, held for a whole run.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/Disk.h"

namespace sw::archive {

// The directory file of an archive, held for a whole run: opened once, so that no other
// program may open it while the run goes on, and read anew from its start by every pass.
class HeldDirectory {
 public:
  // Opens the directory of the data file at dataPath on disk and checks that it holds whole records
  // only. Raises a platform::FileError naming it otherwise, or when another program has it open.
  HeldDirectory(std::string_view dataPath, platform::Disk& disk);

  platform::DiskFile& File() noexcept { return *file_; }
  const std::filesystem::path& Path() const noexcept { return file_->Path(); }

  // Raises a platform::FileError (in use) when another program has opened the directory since,
  // or put another file under its name: what the run found in it may no longer hold.
  void ConfirmHeld();
  // Lets go of the directory, so that a directory of the run's own can take its name (which
  // the hold keeps out on Windows); nothing of it may be read after.
  void Release() noexcept { file_.reset(); }

 private:
  platform::Disk& disk_;
  std::unique_ptr<platform::DiskFile> file_;
};

}  // namespace sw::archive
