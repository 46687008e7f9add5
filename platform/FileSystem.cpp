// Folder questions answered from the host disk's listings and status.
#include "platform/FileSystem.h"

#include <algorithm>

#include "platform/Disk.h"

namespace sw::platform {
namespace {

// Answers existence questions and lists the visible entries of a folder through the host disk.
// Both listings go through VisibleOfKind, which looks past links with Resolved and sorts with
// NameLessIgnoringCase; both existence checks go through IsKind. A failed system call is not
// reported: it reads as "no" or as an empty list.
unsigned char Lower(char c) {
  // Unsigned, so bytes from 0x80 up sort after ASCII. A to Z alone are folded, whatever the
  // locale.
  const auto code = static_cast<unsigned char>(c);
  return code >= 'A' && code <= 'Z' ? static_cast<unsigned char>(code - 'A' + 'a') : code;
}

// What a listed entry is, a link taken as what it names.
EntryKind Resolved(const std::filesystem::path& folder, const FolderEntry& entry) {
  if (entry.kind != EntryKind::Link) {
    return entry.kind;
  }
  EntryStatus status;
  // Status returns an error as true, so a link that cannot be followed becomes Other and shows in
  // neither listing.
  return HostDisk().Status(folder / entry.name, true, status) ? EntryKind::Other : status.kind;
}

std::vector<std::string> VisibleOfKind(const std::filesystem::path& folder, EntryKind kind) {
  std::vector<FolderEntry> entries;
  std::vector<std::string> names;
  if (folder.empty() || HostDisk().List(folder, entries)) {
    return names;
  }
  for (const FolderEntry& entry : entries) {
    if (!entry.hidden && !entry.system && Resolved(folder, entry) == kind) {
      names.push_back(entry.name);
    }
  }
  std::sort(names.begin(), names.end(), NameLessIgnoringCase);
  return names;
}

bool IsKind(const std::filesystem::path& path, EntryKind kind) {
  EntryStatus status;
  return !path.empty() && !HostDisk().Status(path, true, status) && status.kind == kind;
}

}  // namespace

bool NameLessIgnoringCase(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = Lower(a[i]);
    const unsigned char y = Lower(b[i]);
    if (x != y) {
      return x < y;
    }
  }
  // Equal as far as the shorter name goes, so "car" comes before "CARS".
  if (a.size() != b.size()) {
    return a.size() < b.size();
  }
  // Only case can differ here, so bytes decide: "Car" before "car". Distinct names thus never tie,
  // and the sorted order does not depend on the order the disk listed them in.
  return a < b;
}

bool FileExists(const std::filesystem::path& path) {
  return IsKind(path, EntryKind::File);
}

bool FolderExists(const std::filesystem::path& path) {
  return IsKind(path, EntryKind::Folder);
}

std::vector<std::string> ListFolderFiles(const std::filesystem::path& folder) {
  return VisibleOfKind(folder, EntryKind::File);
}

std::vector<std::string> ListSubFolders(const std::filesystem::path& folder) {
  return VisibleOfKind(folder, EntryKind::Folder);
}

}  // namespace sw::platform
