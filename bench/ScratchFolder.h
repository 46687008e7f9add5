// A fresh folder for one benchmark run, removed with everything in it at the end.
#pragma once

#include <filesystem>

namespace sw::bench {

// A fresh folder for one benchmark run, removed with everything in it at the end.
class ScratchFolder {
 public:
  // Created inside parent; the system's temporary folder when parent is empty.
  explicit ScratchFolder(const std::filesystem::path& parent = {});
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const noexcept { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace sw::bench
