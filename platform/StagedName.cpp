// Staged names made, their owner read back, and the leftovers of ended processes removed.
#include "platform/StagedName.h"

#include <string>
#include <vector>

#include "platform/Disk.h"

#include "platform/PathText.h"

namespace sw::platform {
namespace {

// Makes the names that files are staged under, reads the process id back out of them and uses it
// to clear leftovers. StagedNameFor and StagedNameOwner must agree on the form, since
// RemoveStaleStagedIn goes by what StagedNameOwner recognises and removes it when that process is
// neither self nor running. The disk and the test for a running process come from the caller.
constexpr std::string_view Marker = ".sektorwerk-";

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::filesystem::path StagedNameFor(const std::filesystem::path& finalPath, std::uint64_t processId,
                                    std::uint64_t serial) {
  // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "." + std::string.
  std::string name = ".";
  name += PathText(finalPath.filename());
  name += Marker;
  name += std::to_string(processId);
  name += '-';
  name += std::to_string(serial);
  std::filesystem::path staged = finalPath;
  staged.replace_filename(name);
  return staged;
}

std::optional<std::uint64_t> StagedNameOwner(std::string_view name) {
  if (name.size() < 2 || name.front() != '.') {
    return std::nullopt;
  }
  // The last marker counts, since the final name may hold one itself. In ".car.txd" + Marker +
  // "412-7" it is found at 8; rest is then "412-7", the dash is at 3 and the owner is 412.
  const std::size_t marker = name.rfind(Marker);
  if (marker == std::string_view::npos || marker == 0) {
    return std::nullopt;
  }
  const std::string_view rest = name.substr(marker + Marker.size());
  const std::size_t dash = rest.find('-');
  // AllDigits refuses empty text, so the id and the serial must both be there. At most 18 digits
  // keep the id below 10^18, which cannot overflow 64 bits in the loop below.
  if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) ||
      !AllDigits(rest.substr(dash + 1)) || dash > 18) {
    return std::nullopt;
  }
  std::uint64_t owner = 0;
  for (const char c : rest.substr(0, dash)) {
    owner = owner * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // An id of 0 counts as no owner, so RemoveStaleStagedIn leaves such an entry alone.
  if (owner == 0) {
    return std::nullopt;
  }
  return owner;
}

void RemoveStaleStagedIn(Disk& disk, const std::filesystem::path& folder, std::uint64_t self,
                         bool (*running)(std::uint64_t processId)) {
  std::vector<FolderEntry> entries;
  if (disk.List(folder, entries)) {
    return;
  }
  for (const FolderEntry& entry : entries) {
    const std::optional<std::uint64_t> owner = StagedNameOwner(entry.name);
    if (!owner || *owner == self || running(*owner)) {
      continue;
    }
    const std::filesystem::path path = folder / entry.name;
    if (entry.kind != EntryKind::Folder) {
      disk.Delete(path);
      continue;
    }
    std::vector<FolderEntry> inside;
    // Only one level is cleared: a folder inside is left, and the results of Delete and
    // RemoveFolder are not looked at.
    if (!disk.List(path, inside)) {
      for (const FolderEntry& staged : inside) {
        if (staged.kind != EntryKind::Folder) {
          disk.Delete(path / staged.name);
        }
      }
    }
    disk.RemoveFolder(path);
  }
}

}  // namespace sw::platform
