// The data file of an archive, opened for writing at a run's first write and held to its end.
#include "archive/HeldDataFile.h"

#include <utility>

namespace sw::archive {

HeldDataFile::HeldDataFile(std::string dataPath, platform::Disk& disk)
    : path_(std::move(dataPath)), disk_(disk) {}

platform::DiskFile& HeldDataFile::File() {
  if (!file_) {
    file_ = disk_.Open(path_, platform::OpenMode::WriteExisting);
  }
  return *file_;
}

}  // namespace sw::archive
