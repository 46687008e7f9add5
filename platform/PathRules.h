// How paths are split and joined: the Windows and the POSIX rules, both on every host.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sw::platform {

// How paths are split and joined. Paths are 8-bit text and are never converted.
// The Windows set: "\", "/" and ":" end a folder, "\" joins, a drive root keeps its "\"; "/"
// separates as "\" does, since the system takes both ("mods/car.txd" is a path there too).
// The POSIX set: "/" ends a folder and joins, "/" alone is the root.
class PathRules {
 public:
  static const PathRules& Windows();
  static const PathRules& Posix();
  // The set of the system the program runs on.
  static const PathRules& Host();

  char Separator() const noexcept { return separator_; }
  // Whether c separates a folder from what it holds: the joining separator, or "/" on Windows.
  // A drive's ":" ends a folder but is none.
  bool IsSeparator(char c) const noexcept;

  // Everything after the last separator; the whole path when there is none.
  std::string FileNamePart(std::string_view path) const;
  // Everything up to the last separator. The separator itself stays only where dropping it
  // would change the folder meant: a root ("D:\", "/") or a doubled separator.
  std::string FolderPart(std::string_view path) const;
  // The folder that holds path as it can be opened, listed or synced: its folder part, or "."
  // (the current folder) for a bare name.
  std::string HoldingFolder(std::string_view path) const;
  // folder, the separator, name; no separator is added when the folder already ends in one,
  // and an empty folder yields the bare name (a name relative to the same folder).
  std::string Join(std::string_view folder, std::string_view name) const;
  // Whether name can stand as a single file name in a folder: not empty, not "." or "..",
  // no separator.
  bool IsPlainFileName(std::string_view name) const;

 private:
  PathRules(char separator, std::string_view folderEnds) noexcept
      : separator_(separator), folderEnds_(folderEnds) {}
  std::size_t LastSeparator(std::string_view path) const noexcept;

  char separator_;
  std::string_view folderEnds_;
};

// text less its last count characters; empty when it has no more than count.
std::string DropLast(std::string_view text, std::size_t count);

}  // namespace sw::platform
