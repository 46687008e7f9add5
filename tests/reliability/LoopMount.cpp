#include "tests/reliability/LoopMount.h"

#include <unistd.h>

#include <iostream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/reliability/ProgramRun.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// Runs the tool and returns its output; a failure throws with the tool's own words.
std::string Must(const std::vector<std::string>& arguments) {
  ProgramResult result = RunProgram(arguments);
  if (result.status != 0) {
    std::string command;
    for (const std::string& argument : arguments) {
      command += (command.empty() ? "" : " ") + argument;
    }
    throw std::runtime_error(command + " failed (" + std::to_string(result.status) +
                             "): " + result.output);
  }
  return std::move(result.output);
}

}  // namespace

std::string LoopMountUnavailable(ImageFileSystem system) {
  if (::geteuid() != 0) {
    return "not root";
  }
  std::error_code none;
  if (system != ImageFileSystem::FatThroughFuse && !fs::exists("/dev/loop-control", none)) {
    return "no /dev/loop-control";
  }
  if (system != ImageFileSystem::Ext4 && !fs::exists("/dev/fuse", none)) {
    return "no /dev/fuse";
  }
  std::vector<std::string> tools = {"losetup", "mount", "umount", "cp", "truncate"};
  switch (system) {
    case ImageFileSystem::Ext4:
      tools.emplace_back("mkfs.ext4");
      break;
    case ImageFileSystem::ExfatThroughFuse:
      tools.insert(tools.end(), {"mkfs.exfat", "mount.exfat-fuse"});
      break;
    case ImageFileSystem::FatThroughFuse:
      tools.insert(tools.end(), {"mkfs.vfat", "fusefat"});
      break;
  }
  for (const std::string& tool : tools) {
    if (!FindProgram(tool)) {
      return tool + " not found";
    }
  }
  return {};
}

void MakeExt4Image(const fs::path& image, std::uint64_t bytes) {
  Must({"mkfs.ext4", "-q", "-F", "-b", "4096", image.string(), std::to_string(bytes / 1024) + "k"});
}

void MakeImage(const fs::path& image, std::uint64_t bytes, ImageFileSystem system) {
  if (system == ImageFileSystem::Ext4) {
    MakeExt4Image(image, bytes);
    return;
  }
  Must({"truncate", "-s", std::to_string(bytes), image.string()});
  if (system == ImageFileSystem::ExfatThroughFuse) {
    Must({"mkfs.exfat", image.string()});
  } else {
    Must({"mkfs.vfat", image.string()});
  }
}

void CopyImage(const fs::path& from, const fs::path& to) {
  Must({"cp", "--sparse=always", from.string(), to.string()});
}

LoopMount::LoopMount(const fs::path& image, const fs::path& mountPoint, const std::string& options,
                     ImageFileSystem system)
    : mountPoint_(mountPoint) {
  std::vector<std::string> mount;
  if (system == ImageFileSystem::FatThroughFuse) {
    mount = {"fusefat", "-o", options.empty() ? "rw+" : "rw+," + options, image.string()};
  } else {
    device_ = Must({"losetup", "--find", "--show", image.string()});
    while (!device_.empty() && (device_.back() == '\n' || device_.back() == ' ')) {
      device_.pop_back();
    }
    mount = system == ImageFileSystem::Ext4 ? std::vector<std::string>{"mount", "-t", "ext4"}
                                            : std::vector<std::string>{"mount.exfat-fuse"};
    if (!options.empty()) {
      mount.insert(mount.end(), {"-o", options});
    }
    mount.push_back(device_);
  }
  mount.push_back(mountPoint.string());
  const ProgramResult mounted = RunProgram(mount);
  if (mounted.status != 0) {
    if (!device_.empty()) {
      RunProgram({"losetup", "-d", device_});
    }
    throw std::runtime_error("mount of " + image.string() + " failed: " + mounted.output);
  }
}

LoopMount::~LoopMount() {
  // A destructor cannot fail the test; what stays behind is said, for the one who runs it.
  const ProgramResult unmounted = RunProgram({"umount", mountPoint_.string()});
  if (unmounted.status != 0) {
    std::cerr << "umount " << mountPoint_.string() << " failed: " << unmounted.output;
    if (RunProgram({"umount", "--lazy", mountPoint_.string()}).status != 0) {
      return;  // the device is still in use; detaching it would fail too
    }
  }
  if (device_.empty()) {
    return;  // mounted from the image file itself
  }
  const ProgramResult detached = RunProgram({"losetup", "-d", device_});
  if (detached.status != 0) {
    std::cerr << "losetup -d " << device_ << " failed: " << detached.output;
  }
}

}  // namespace sw::test
