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

std::string LoopMountUnavailable() {
  if (::geteuid() != 0) {
    return "not root";
  }
  std::error_code none;
  if (!fs::exists("/dev/loop-control", none)) {
    return "no /dev/loop-control";
  }
  for (const char* tool : {"losetup", "mount", "umount", "mkfs.ext4", "cp"}) {
    if (!FindProgram(tool)) {
      return std::string(tool) + " not found";
    }
  }
  return {};
}

void MakeExt4Image(const fs::path& image, std::uint64_t bytes) {
  Must({"mkfs.ext4", "-q", "-F", "-b", "4096", image.string(), std::to_string(bytes / 1024) + "k"});
}

void CopyImage(const fs::path& from, const fs::path& to) {
  Must({"cp", "--sparse=always", from.string(), to.string()});
}

LoopMount::LoopMount(const fs::path& image, const fs::path& mountPoint, const std::string& options)
    : mountPoint_(mountPoint) {
  device_ = Must({"losetup", "--find", "--show", image.string()});
  while (!device_.empty() && (device_.back() == '\n' || device_.back() == ' ')) {
    device_.pop_back();
  }
  std::vector<std::string> mount = {"mount", "-t", "ext4"};
  if (!options.empty()) {
    mount.insert(mount.end(), {"-o", options});
  }
  mount.insert(mount.end(), {device_, mountPoint.string()});
  const ProgramResult mounted = RunProgram(mount);
  if (mounted.status != 0) {
    RunProgram({"losetup", "-d", device_});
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
  const ProgramResult detached = RunProgram({"losetup", "-d", device_});
  if (detached.status != 0) {
    std::cerr << "losetup -d " << device_ << " failed: " << detached.output;
  }
}

}  // namespace sw::test
