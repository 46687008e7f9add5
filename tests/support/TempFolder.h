// A fresh folder for each test, and files read, written, hidden, linked and listed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/PathText.h"

namespace sw::test {

// A fresh folder for one test, removed with everything in it when the test ends.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const noexcept { return path_; }
  // The path of name inside the folder, as the program's 8-bit text.
  std::string operator/(const std::string& name) const { return platform::PathText(path_ / name); }

 private:
  std::filesystem::path path_;
};

// Hides a file or folder the host's way. POSIX hides names that start with "." (as the
// tests' hidden names do) and needs nothing more; Windows hides by the hidden attribute.
void MarkHidden(const std::filesystem::path& path);

// Whether this system makes symbolic links for tests (wine, for one, makes none).
bool CanMakeLinks();
// A symbolic link at link that leads to target (a file, a folder or nothing).
void MakeLink(const std::filesystem::path& target, const std::filesystem::path& link);

// The host's path separator, for joining paths in tests the way the program joins them.
std::string Sep();

std::string ReadBytes(const std::filesystem::path& path);
// Every name in folder, hidden ones included, sorted; empty when there is no such folder.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace sw::test
