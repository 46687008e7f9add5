#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "platform/FaultPoint.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"

namespace sw::platform {
namespace {

bool IsHidden(const char* name) {
  return name[0] == '.';
}

// Files or folders that are not hidden; or every hidden name, of whatever kind.
enum class EntryKind { File, Folder, Hidden };

// Whether the entry is of the kind wanted. The type that the listing gives is taken as it is;
// only links (followed, as a stat would) and file systems that give none cost a stat.
bool IsWanted(int dirFd, const dirent64& entry, EntryKind kind) {
  const std::string_view name = entry.d_name;
  if (kind == EntryKind::Hidden || IsHidden(entry.d_name)) {
    return kind == EntryKind::Hidden && IsHidden(entry.d_name) && name != "." && name != "..";
  }
  unsigned char type = entry.d_type;
  if (type == DT_UNKNOWN || type == DT_LNK) {
    struct stat st {};
    if (::fstatat(dirFd, entry.d_name, &st, 0) != 0) {
      return false;
    }
    type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
  }
  return type == (kind == EntryKind::File ? DT_REG : DT_DIR);
}

// The names, or the system error that kept the folder from being read (0 when it was read).
// Read straight from the descriptor, without a DIR stream, which would cost three more calls
// per listing.
std::vector<std::string> ListEntries(const std::filesystem::path& folder, EntryKind kind,
                                     int& error) {
  std::vector<std::string> names;
  error = detail::FaultPoint(FileOp::Open, folder);
  if (error != 0) {
    return names;
  }
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    error = errno;
    return names;
  }
  alignas(dirent64) char batch[32768];
  for (;;) {
    const ssize_t n = ::getdents64(dirFd, batch, sizeof batch);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      error = errno;
      break;
    }
    if (n == 0) {
      break;
    }
    for (ssize_t at = 0; at < n;) {
      const auto& entry = *reinterpret_cast<const dirent64*>(batch + at);
      at += entry.d_reclen;
      if (IsWanted(dirFd, entry, kind)) {
        names.emplace_back(entry.d_name);
      }
    }
  }
  ::close(dirFd);
  std::sort(names.begin(), names.end(), NameLessIgnoringCase);
  return names;
}

// Removes a file of our own that has served its purpose; a failure leaves it, hidden.
void RemoveOwnFile(const std::filesystem::path& path) {
  if (detail::FaultPoint(FileOp::Delete, path) == 0) {
    ::unlink(path.c_str());
  }
}

}  // namespace

bool NameLessIgnoringCase(const std::string& a, const std::string& b) {
  const auto lower = [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
  };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = lower(static_cast<unsigned char>(a[i]));
    const unsigned char y = lower(static_cast<unsigned char>(b[i]));
    if (x != y) {
      return x < y;
    }
  }
  if (a.size() != b.size()) {
    return a.size() < b.size();
  }
  return a < b;
}

bool FileExists(const std::filesystem::path& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::filesystem::path& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolder(const std::filesystem::path& path) {
  if (detail::FaultPoint(FileOp::CreateFolder, path) != 0) {
    return false;
  }
  return ::mkdir(path.c_str(), 0777) == 0;
}

bool DeleteFile(const std::filesystem::path& path) {
  if (detail::FaultPoint(FileOp::Delete, path) != 0) {
    return false;
  }
  return ::unlink(path.c_str()) == 0;
}

bool RemoveEmptyFolder(const std::filesystem::path& path) {
  if (detail::FaultPoint(FileOp::RemoveFolder, path) != 0) {
    return false;
  }
  return ::rmdir(path.c_str()) == 0;
}

namespace {

// ".<target's name>.sektorwerk-": the start of every temporary sibling's name, before
// "<process id>-<counter>".
std::string SiblingPrefix(const std::filesystem::path& target) {
  // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "." + std::string.
  std::string prefix = ".";
  prefix += target.filename().string();
  prefix += ".sektorwerk-";
  return prefix;
}

// The process id in a sibling's name after its prefix ("<id>-<counter>"), or 0.
pid_t SiblingOwner(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) {
    return 0;
  }
  pid_t owner = 0;
  for (const char c : rest.substr(0, dash)) {
    if (c < '0' || c > '9' || owner > 100'000'000) {
      return 0;
    }
    owner = owner * 10 + (c - '0');
  }
  for (const char c : rest.substr(dash + 1)) {
    if (c < '0' || c > '9') {
      return 0;
    }
  }
  return owner;
}

}  // namespace

void RemoveStaleSiblings(const std::filesystem::path& target) {
  const std::string prefix = SiblingPrefix(target);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) {
    folder = ".";
  }
  int ignored = 0;
  for (const std::string& name : ListEntries(folder, EntryKind::Hidden, ignored)) {
    if (name.rfind(prefix, 0) != 0) {
      continue;
    }
    const pid_t owner = SiblingOwner(std::string_view(name).substr(prefix.size()));
    if (owner <= 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) {
      continue;
    }
    if (detail::FaultPoint(FileOp::Delete, folder / name) != 0) {
      continue;
    }
    std::error_code error;
    std::filesystem::remove_all(folder / name, error);
  }
}

std::filesystem::path TemporarySibling(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  const std::string stem = SiblingPrefix(target) + std::to_string(::getpid()) + "-";
  for (;;) {
    std::filesystem::path candidate = target;
    candidate.replace_filename(stem + std::to_string(counter++));
    struct stat st {};
    if (::lstat(candidate.c_str(), &st) != 0 && errno == ENOENT) {
      return candidate;
    }
  }
}

bool CopyFileOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (detail::FaultPoint(FileOp::Copy, to) != 0) {
    return false;
  }
  const std::filesystem::path temporary = TemporarySibling(to);
  try {
    {
      FileStream source(from, OpenMode::ReadExisting);
      FileStream target(temporary, OpenMode::CreateReadWrite);
      CopyBytes(source, target, source.SizeAtOpen());
    }
    if (detail::FaultPoint(FileOp::Rename, to) != 0 ||
        ::rename(temporary.c_str(), to.c_str()) != 0) {
      RemoveOwnFile(temporary);
      return false;
    }
    return true;
  } catch (const FileError&) {
    RemoveOwnFile(temporary);
    return false;
  }
}

bool MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (detail::FaultPoint(FileOp::Rename, to) != 0) {
    return false;
  }
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return false;
  }
  // File systems without renameat2: a hard link never replaces an existing name either.
  if (::link(from.c_str(), to.c_str()) != 0) {
    return false;
  }
  RemoveOwnFile(from);
  return true;
}

std::vector<std::string> ListFolderFiles(const std::filesystem::path& folder) {
  int ignored = 0;
  return ListEntries(folder, EntryKind::File, ignored);
}

std::vector<std::string> ReadFolderFiles(const std::filesystem::path& folder) {
  int error = 0;
  std::vector<std::string> names = ListEntries(folder, EntryKind::File, error);
  if (error != 0 && error != ENOENT) {
    throw FileError(FileOp::Open, folder, error);
  }
  return names;
}

std::vector<std::string> ListSubFolders(const std::filesystem::path& folder) {
  int ignored = 0;
  return ListEntries(folder, EntryKind::Folder, ignored);
}

}  // namespace sw::platform
