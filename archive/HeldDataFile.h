// The data file of an archive, opened for writing at a run's first write and held to its end.
#pragma once

#include <memory>
#include <string>

#include "platform/Disk.h"

namespace sw::archive {

// The data file of an archive, opened for writing at a run's first write and held to the run's
// end: one open for all its slots, and while it is held no other program opens it (where the
// system cannot keep one out, the file's next write fails once one has).
class HeldDataFile {
 public:
  HeldDataFile(std::string dataPath, platform::Disk& disk);

  // The data file, opened the first time; raises a platform::FileError naming it where it
  // cannot be (held by another program, read-only).
  platform::DiskFile& File();
  // The data file if it has been opened, else none.
  platform::DiskFile* Opened() noexcept { return file_.get(); }

 private:
  std::string path_;
  platform::Disk& disk_;
  std::unique_ptr<platform::DiskFile> file_;
};

}  // namespace sw::archive
