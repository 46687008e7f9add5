// The Windows and the POSIX rules for splitting and joining paths.
#include "platform/PathRules.h"

namespace sw::platform {

// Splits and joins path text without asking the system whether anything exists. Each rule set is
// built once, from a joining separator and the characters that end a folder; the folder part and
// the name part both cut at the last of those characters. The sets view string literals, which
// last as long as the program.
const PathRules& PathRules::Windows() {
  static const PathRules rules('\\', "\\/:");
  return rules;
}

const PathRules& PathRules::Posix() {
  static const PathRules rules('/', "/");
  return rules;
}

const PathRules& PathRules::Host() {
#ifdef _WIN32
  return Windows();
#else
  return Posix();
#endif
}

bool PathRules::IsSeparator(char c) const noexcept {
  return c != ':' && folderEnds_.find(c) != std::string_view::npos;
}

std::size_t PathRules::LastSeparator(std::string_view path) const noexcept {
  return path.find_last_of(folderEnds_);
}

std::string PathRules::FileNamePart(std::string_view path) const {
  const std::size_t last = LastSeparator(path);
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string PathRules::FolderPart(std::string_view path) const {
  const std::size_t last = LastSeparator(path);
  if (last == std::string_view::npos) {
    return {};
  }
  // With the Windows set "C:\mods\car" gives "C:\mods", "C:\car" gives "C:\" because ":" stands
  // before the cut, and "C:car" gives "C:" because ":" is no separator.
  const bool keepSeparator = !IsSeparator(path[last]) || last == 0 ||
                             folderEnds_.find(path[last - 1]) != std::string_view::npos;
  return std::string(path.substr(0, keepSeparator ? last + 1 : last));
}

std::string PathRules::HoldingFolder(std::string_view path) const {
  std::string folder = FolderPart(path);
  return folder.empty() ? std::string(".") : folder;
}

std::string PathRules::Join(std::string_view folder, std::string_view name) const {
  std::string joined(folder);
  if (!joined.empty() && !IsSeparator(joined.back())) {
    joined += separator_;
  }
  joined += name;
  return joined;
}

bool PathRules::IsPlainFileName(std::string_view name) const {
  if (name.empty() || name == "." || name == "..") {
    return false;
  }
  // The Windows set refuses "C:car" too, for its ":". A zero byte is refused because a system call
  // would take the name as ending there.
  return name.find_first_of(folderEnds_) == std::string_view::npos &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string DropLast(std::string_view text, std::size_t count) {
  // Comparing first keeps the unsigned subtraction from wrapping: 4 off "car.txd" leaves "car", 4
  // off "txd" leaves nothing.
  return std::string(text.substr(0, text.size() > count ? text.size() - count : 0));
}

}  // namespace sw::platform
