#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace sw::test {

// Why file systems in image files cannot be mounted through loop devices here (not root, no
// loop devices, a tool missing), or empty when nothing stands in the way as far as can be seen
// without trying.
std::string LoopMountUnavailable();

// A new image file of `bytes` holding an empty ext4 file system.
void MakeExt4Image(const std::filesystem::path& image, std::uint64_t bytes);

// Copies an image file as it is now, holes kept: what a power cut leaves of the disk it stands
// for while the file system on it sits quiet.
void CopyImage(const std::filesystem::path& from, const std::filesystem::path& to);

// An image file attached to a loop device and its file system mounted, for as long as this
// lives; unmounted and detached when it goes, also when a test fails. Mounting a file system
// that was cut off replays its journal, as the next boot would. Throws std::runtime_error with
// the tools' own words when attaching or mounting fails.
class LoopMount {
 public:
  LoopMount(const std::filesystem::path& image, const std::filesystem::path& mountPoint,
            const std::string& options);
  ~LoopMount();
  LoopMount(const LoopMount&) = delete;
  LoopMount& operator=(const LoopMount&) = delete;

 private:
  std::string device_;
  std::filesystem::path mountPoint_;
};

}  // namespace sw::test
