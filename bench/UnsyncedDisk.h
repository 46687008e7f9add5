// The host's disk without its sync barriers, for the jobs beside raw work that does not sync.
#pragma once

#include <filesystem>
#include <span>

#include "platform/Disk.h"
#include "platform/StackedDisk.h"

namespace sw::bench {

// Its two barriers (SyncFiles, SyncFolder) do nothing; every other operation, those of the
// files it opens included, goes on to the host's disk. The jobs run on it where they stand
// beside raw work that does not sync either, so that both leave their writes to the page cache
// alike.
class UnsyncedDisk : public platform::StackedDisk {
 public:
  UnsyncedDisk() : StackedDisk(platform::HostDisk()) {}

  void SyncFiles(std::span<platform::DiskFile* const> /*files*/) override {}
  void SyncFolder(const std::filesystem::path& /*folder*/) override {}
};

}  // namespace sw::bench
