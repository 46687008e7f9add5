// Image files made, copied and mounted with the system's tools.
#include "tests/reliability/LoopMount.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "devtools/ProgramRun.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// The path of a tool of that name on PATH or in the system's own folders (where root's tools
// are kept), when there is one.
std::optional<fs::path> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  folders += ":/usr/sbin:/sbin:/usr/bin:/bin";
  std::size_t at = 0;
  while (at <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', at), folders.size());
    const fs::path candidate = fs::path(folders.substr(at, end - at)) / name;
    if (end > at && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    at = end + 1;
  }
  return std::nullopt;
}

// Runs the tool arguments[0] (found as FindProgram does) with the rest of them, and waits for
// it: its output and error in one text; a tool that is not there ends with status 127.
devtools::ProgramRun RunProgram(const std::vector<std::string>& arguments) {
  const std::optional<fs::path> program = FindProgram(arguments.at(0));
  if (!program) {
    return {127, arguments[0] + ": not found", {}};
  }
  devtools::ProgramStart start;
  start.program = *program;
  start.arguments.assign(arguments.begin() + 1, arguments.end());
  start.output = devtools::Stream::Pipe;
  start.error = devtools::Stream::Output;
  return devtools::RunProgram(start);
}

// Runs the tool and returns its output; a failure throws with the tool's own words.
std::string Must(const std::vector<std::string>& arguments) {
  devtools::ProgramRun result = RunProgram(arguments);
  if (result.status != 0) {
    std::string command;
    for (const std::string& argument : arguments) {
      command += (command.empty() ? "" : " ") + argument;
    }
    throw std::runtime_error(command + " failed (" + std::to_string(result.status) +
                             "): " + result.out);
  }
  return std::move(result.out);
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
  const devtools::ProgramRun mounted = RunProgram(mount);
  if (mounted.status != 0) {
    if (!device_.empty()) {
      RunProgram({"losetup", "-d", device_});
    }
    throw std::runtime_error("mount of " + image.string() + " failed: " + mounted.out);
  }
}

LoopMount::~LoopMount() {
  // A destructor cannot fail the test; what stays behind is said, for the one who runs it.
  const devtools::ProgramRun unmounted = RunProgram({"umount", mountPoint_.string()});
  if (unmounted.status != 0) {
    std::cerr << "umount " << mountPoint_.string() << " failed: " << unmounted.out;
    if (RunProgram({"umount", "--lazy", mountPoint_.string()}).status != 0) {
      return;  // the device is still in use; detaching it would fail too
    }
  }
  if (device_.empty()) {
    return;  // mounted from the image file itself
  }
  const devtools::ProgramRun detached = RunProgram({"losetup", "-d", device_});
  if (detached.status != 0) {
    std::cerr << "losetup -d " << device_ << " failed: " << detached.out;
  }
}

}  // namespace sw::test
