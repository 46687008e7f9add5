// File systems in image files, mounted through a loop device or FUSE for a test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace sw::test {

// The file systems the tests mount from image files: ext4 through a loop device, and exFAT
// and FAT through FUSE, as Linux users meet them on removable disks (neither offers unnamed
// temporary files, a rename that never replaces, or hard links).
enum class ImageFileSystem { Ext4, ExfatThroughFuse, FatThroughFuse };

// Why such file systems cannot be mounted here (not root, no loop devices or FUSE, a tool
// missing), or empty when nothing stands in the way as far as can be seen without trying.
std::string LoopMountUnavailable(ImageFileSystem system = ImageFileSystem::Ext4);

// A new image file of `bytes` holding an empty file system.
void MakeExt4Image(const std::filesystem::path& image, std::uint64_t bytes);
void MakeImage(const std::filesystem::path& image, std::uint64_t bytes, ImageFileSystem system);

// Copies an image file as it is now, holes kept: what a power cut leaves of the disk it stands
// for while the file system on it sits quiet.
void CopyImage(const std::filesystem::path& from, const std::filesystem::path& to);

// An image file's file system mounted (through a loop device, or by FUSE from the file itself),
// for as long as this lives; unmounted and detached when it goes, also when a test fails. Mounting
// a file system that was cut off replays its journal, as the next boot would. Throws
// std::runtime_error with the tools' own words when attaching or mounting fails.
class LoopMount {
 public:
  LoopMount(const std::filesystem::path& image, const std::filesystem::path& mountPoint,
            const std::string& options, ImageFileSystem system = ImageFileSystem::Ext4);
  ~LoopMount();
  LoopMount(const LoopMount&) = delete;
  LoopMount& operator=(const LoopMount&) = delete;

 private:
  std::string device_;
  std::filesystem::path mountPoint_;
};

}  // namespace sw::test
