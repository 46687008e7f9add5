#include "platform/Disk.h"

#include <atomic>

namespace sw::platform {
namespace {

// The one installed disk: every file operation of the program reaches the system through it.
std::atomic<Disk*> installed{nullptr};

}  // namespace

Disk& TheDisk() {
  Disk* disk = installed.load(std::memory_order_acquire);
  return disk != nullptr ? *disk : HostDisk();
}

DiskInstallation::DiskInstallation(Disk& disk)
    : previous_(installed.exchange(&disk, std::memory_order_acq_rel)) {}

DiskInstallation::~DiskInstallation() {
  installed.store(previous_, std::memory_order_release);
}

}  // namespace sw::platform
