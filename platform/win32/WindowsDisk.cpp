// The host's disk on Windows: every open holds its file alone (share mode 0), names are
// converted from the ANSI code page at this edge only, offsets are 64-bit.

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>
#include <utility>

#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/PathText.h"
#include "platform/StagedName.h"
#include "platform/win32/WindowsError.h"
#include "platform/win32/WindowsNames.h"

namespace sw::platform {
namespace {

using win32::LastWindowsError;
using win32::WideName;

// Owns a handle of the system.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~Handle() { Reset(); }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE Get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != nullptr; }
  void Reset() noexcept {
    if (handle_ != nullptr) {
      ::CloseHandle(handle_);
      handle_ = nullptr;
    }
  }

 private:
  HANDLE handle_ = nullptr;
};

std::wstring WideOrThrow(FileOp op, const std::filesystem::path& path) {
  std::wstring wide;
  if (const SystemError error = WideName(path, wide)) {
    throw FileError(op, path, error);
  }
  return wide;
}

std::uint64_t Combine(DWORD high, DWORD low) {
  return (static_cast<std::uint64_t>(high) << 32U) | low;
}

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFU);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32U);
  return at;
}

// Reads and writes are split into pieces that a DWORD counts.
constexpr std::size_t kPiece = std::size_t{1} << 30U;

// A link in the sense of the other systems: a symbolic link or a junction, which name another
// place. Other reparse points (cloud placeholders, deduplicated files) are the files they show.
bool IsNameSurrogate(DWORD attributes, DWORD reparseTag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(reparseTag);
}

EntryKind KindOf(DWORD attributes, DWORD reparseTag) {
  if (IsNameSurrogate(attributes, reparseTag)) {
    return EntryKind::Link;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return EntryKind::Folder;
  }
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
    return EntryKind::Other;
  }
  return EntryKind::File;
}

// A failed open of a folder says only "access denied"; say what it is.
SystemError OpenError(const std::wstring& wide) {
  const SystemError error = LastWindowsError();
  if (error == DiskError::AccessDenied) {
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return {DiskError::IsFolder, error.code};
    }
  }
  return error;
}

// Which file a handle holds: volume serial and file index, or nothing when the system does
// not say.
std::optional<FileIdentity> IdentityOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(handle, &info) == 0) {
    return std::nullopt;
  }
  return FileIdentity{info.dwVolumeSerialNumber, Combine(info.nFileIndexHigh, info.nFileIndexLow)};
}

// Taken when the file is opened, as the name leads to it: a renamed file's handle may no
// longer tell its volume (wine answers 0).
FileIdentity IdentityOrThrow(HANDLE handle, FileOp op, const std::filesystem::path& path) {
  const std::optional<FileIdentity> identity = IdentityOf(handle);
  if (!identity) {
    throw FileError(op, path, LastWindowsError());
  }
  return *identity;
}

class WindowsFile : public DiskFile {
 public:
  WindowsFile(std::filesystem::path path, Handle handle, FileIdentity identity, bool writable)
      : DiskFile(std::move(path)),
        handle_(std::move(handle)),
        identity_(identity),
        writable_(writable) {}

  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
      OVERLAPPED at = At(offset + done);
      DWORD got = 0;
      const auto piece = static_cast<DWORD>(std::min(count - done, kPiece));
      if (::ReadFile(handle_.Get(), out + done, piece, &got, &at) == 0) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_HANDLE_EOF) {
          break;
        }
        throw FileError(FileOp::Read, Path(), win32::FromWindowsError(code));
      }
      if (got == 0) {
        break;
      }
      done += got;
    }
    return done;
  }

  void WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) override {
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
      OVERLAPPED at = At(offset + done);
      DWORD put = 0;
      const auto piece = static_cast<DWORD>(std::min(count - done, kPiece));
      if (::WriteFile(handle_.Get(), in + done, piece, &put, &at) == 0) {
        throw FileError(FileOp::Write, Path(), LastWindowsError());
      }
      done += put;
    }
  }

  std::uint64_t Length() override {
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(handle_.Get(), &size) == 0) {
      throw FileError(FileOp::Read, Path(), LastWindowsError());
    }
    return static_cast<std::uint64_t>(size.QuadPart);
  }

  void Truncate(std::uint64_t length) override {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    if (::SetFileInformationByHandle(handle_.Get(), FileEndOfFileInfo, &end, sizeof end) == 0) {
      throw FileError(FileOp::Truncate, Path(), LastWindowsError());
    }
  }

  void SyncData() override {
    // Windows flushes only through a handle that may write; a file we only read has no data
    // of ours to flush, and no other handle of it can be opened while we hold it.
    if (!writable_) {
      return;
    }
    if (::FlushFileBuffers(handle_.Get()) == 0) {
      throw FileError(FileOp::Sync, Path(), LastWindowsError());
    }
  }

  FileIdentity Identity() override { return identity_; }
  // Share mode 0 keeps every other opener out for as long as the handle is open.
  void ConfirmHeld() override {}

  HANDLE Get() const noexcept { return handle_.Get(); }

 private:
  Handle handle_;
  FileIdentity identity_;
  bool writable_;
};

bool SetAttributes(HANDLE handle, DWORD attributes) {
  FILE_BASIC_INFO basic{};  // times of 0 stay as they are
  basic.FileAttributes = attributes;
  return ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != 0;
}

// A staged file: a hidden name of ours beside the final one, open for reading and writing and
// shared for nothing but the rename that gives it its final name.
class WindowsStagedFile : public StagedFile {
 public:
  WindowsStagedFile(std::filesystem::path finalPath, std::wstring finalWide, Handle handle,
                    FileIdentity identity, std::wstring hiddenWide)
      : StagedFile(finalPath),
        file_(std::move(finalPath), std::move(handle), identity, true),
        finalWide_(std::move(finalWide)),
        hiddenWide_(std::move(hiddenWide)) {}

  ~WindowsStagedFile() override {
    if (!committed_) {
      FILE_DISPOSITION_INFO remove{TRUE};
      if (::SetFileInformationByHandle(file_.Get(), FileDispositionInfo, &remove, sizeof remove) ==
          0) {
        ::DeleteFileW(hiddenWide_.c_str());  // when the handle is gone below; failures ignored
      }
    }
  }

  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    return file_.ReadAt(offset, buffer, count);
  }
  void WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) override {
    file_.WriteAt(offset, buffer, count);
  }
  std::uint64_t Length() override { return file_.Length(); }
  void Truncate(std::uint64_t length) override { file_.Truncate(length); }
  void SyncData() override { file_.SyncData(); }
  FileIdentity Identity() override { return file_.Identity(); }
  void ConfirmHeld() override {}

  void Commit() override { Name(0, FileOp::Create); }
  void CommitReplacing() override { Name(MOVEFILE_REPLACE_EXISTING, FileOp::Rename); }

 private:
  void Name(DWORD flags, FileOp op) {
    if (committed_) {
      return;
    }
    // The final file is no hidden one; it stays hidden if it cannot be named.
    if (!SetAttributes(file_.Get(), FILE_ATTRIBUTE_NORMAL)) {
      throw FileError(op, Path(), LastWindowsError());
    }
    // Written through: the name is on the disk when the call returns, since no folder of
    // Windows can be flushed by a program without administrator rights.
    if (::MoveFileExW(hiddenWide_.c_str(), finalWide_.c_str(), flags | MOVEFILE_WRITE_THROUGH) ==
        0) {
      const SystemError error = LastWindowsError();
      SetAttributes(file_.Get(), FILE_ATTRIBUTE_HIDDEN);
      throw FileError(op, Path(), error);
    }
    committed_ = true;
  }

  WindowsFile file_;
  std::wstring finalWide_;
  std::wstring hiddenWide_;
  bool committed_ = false;
};

// A hold: a hidden file open for no one else, which the system removes when it is closed,
// also when the process ends.
class WindowsLock : public DiskLock {
 public:
  explicit WindowsLock(Handle handle) : handle_(std::move(handle)) {}

 private:
  Handle handle_;
};

bool ProcessRunning(std::uint64_t id) {
  if (id > 0xFFFFFFFFU) {
    return false;
  }
  const Handle process(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                     static_cast<DWORD>(id)));
  if (!process) {
    // No such process; any other refusal (another user's process) is one still there.
    return ::GetLastError() != ERROR_INVALID_PARAMETER;
  }
  return ::WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

// The pattern that lists every entry of a folder.
std::wstring EveryEntryOf(std::wstring folder) {
  if (folder.empty()) {
    folder = L".";
  }
  const wchar_t last = folder.back();
  if (last != L'\\' && last != L'/' && last != L':') {
    folder += L'\\';
  }
  folder += L'*';
  return folder;
}

// A listed name with no exact 8-bit form: shown with "?" where it does not convert. No file
// can have such a name, so that every use of it fails and none reaches another file.
std::string StandInName(const std::wstring& wide) {
  std::string name = PathText(std::filesystem::path(wide));
  if (name.find('?') == std::string::npos) {
    name += '?';
  }
  return name;
}

class WindowsDisk : public Disk {
 public:
  std::unique_ptr<DiskFile> Open(const std::filesystem::path& path, OpenMode mode) override {
    const FileOp op = mode == OpenMode::CreateReadWrite ? FileOp::Create : FileOp::Open;
    const std::wstring wide = WideOrThrow(op, path);
    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    if (mode == OpenMode::WriteExisting) {
      access = GENERIC_READ | GENERIC_WRITE;
    } else if (mode == OpenMode::CreateReadWrite) {
      access = GENERIC_READ | GENERIC_WRITE;
      disposition = OPEN_ALWAYS;
    }
    // Share mode 0: no one else opens the file while we hold it, and an open fails while
    // anyone else holds it.
    Handle handle(::CreateFileW(wide.c_str(), access, 0, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) {
      throw FileError(op, path, OpenError(wide));
    }
    if (::GetFileType(handle.Get()) != FILE_TYPE_DISK) {
      throw FileError(op, path, DiskError::NotRegular);
    }
    const FileIdentity identity = IdentityOrThrow(handle.Get(), op, path);
    auto file = std::make_unique<WindowsFile>(path, std::move(handle), identity,
                                              mode != OpenMode::ReadExisting);
    // Held before it is emptied.
    if (mode == OpenMode::CreateReadWrite && file->Length() != 0) {
      file->Truncate(0);
    }
    return file;
  }

  std::unique_ptr<StagedFile> Stage(const std::filesystem::path& finalPath) override {
    const std::wstring finalWide = WideOrThrow(FileOp::Create, finalPath);
    for (int attempt = 0;; ++attempt) {
      const std::filesystem::path hidden =
          StagedNameFor(finalPath, ::GetCurrentProcessId(), serial_++);
      std::wstring hiddenWide;
      if (const SystemError error = WideName(hidden, hiddenWide)) {
        throw FileError(FileOp::Create, finalPath, error);
      }
      Handle handle(::CreateFileW(hiddenWide.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                  FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN,
                                  nullptr));
      if (handle) {
        const std::optional<FileIdentity> identity = IdentityOf(handle.Get());
        if (!identity) {
          const SystemError error = LastWindowsError();
          handle.Reset();
          ::DeleteFileW(hiddenWide.c_str());
          throw FileError(FileOp::Create, finalPath, error);
        }
        return std::make_unique<WindowsStagedFile>(finalPath, finalWide, std::move(handle),
                                                   *identity, std::move(hiddenWide));
      }
      const SystemError error = LastWindowsError();
      if (error != DiskError::Exists || attempt > 64) {
        throw FileError(FileOp::Create, finalPath, error);
      }
    }
  }

  void RemoveStaleStaged(const std::filesystem::path& folder) override {
    RemoveStaleStagedIn(*this, folder, ::GetCurrentProcessId(), ProcessRunning);
  }

  std::unique_ptr<DiskLock> Lock(const std::filesystem::path& path) override {
    const std::wstring wide = WideOrThrow(FileOp::Lock, path);
    Handle handle(::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!handle) {
      throw FileError(FileOp::Lock, path, LastWindowsError());
    }
    return std::make_unique<WindowsLock>(std::move(handle));
  }

  void SyncFiles(std::span<DiskFile* const> files) override {
    for (DiskFile* file : files) {
      file->SyncData();
    }
  }

  // Windows has no call that syncs a folder's entries without administrator rights (a
  // volume handle); NTFS journals its metadata, so that a name once given survives a crash
  // in a consistent state, if not always the latest one.
  void SyncFolder(const std::filesystem::path& /*folder*/) override {}

  SystemError RenameNoReplace(const std::filesystem::path& from,
                              const std::filesystem::path& to) override {
    return Move(from, to, 0);
  }

  SystemError RenameOver(const std::filesystem::path& from,
                         const std::filesystem::path& to) override {
    return Move(from, to, MOVEFILE_REPLACE_EXISTING);
  }

  SystemError Delete(const std::filesystem::path& path) override {
    std::wstring wide;
    if (const SystemError error = WideName(path, wide)) {
      return error;
    }
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      return LastWindowsError();
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      // A link to a folder goes as a folder does, without what it leads to.
      if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return {DiskError::IsFolder, 0};
      }
      return ::RemoveDirectoryW(wide.c_str()) != 0 ? SystemError{} : LastWindowsError();
    }
    return ::DeleteFileW(wide.c_str()) != 0 ? SystemError{} : LastWindowsError();
  }

  SystemError CreateFolder(const std::filesystem::path& path) override {
    std::wstring wide;
    if (const SystemError error = WideName(path, wide)) {
      return error;
    }
    return ::CreateDirectoryW(wide.c_str(), nullptr) != 0 ? SystemError{} : LastWindowsError();
  }

  SystemError RemoveFolder(const std::filesystem::path& path) override {
    std::wstring wide;
    if (const SystemError error = WideName(path, wide)) {
      return error;
    }
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)) {
      return {DiskError::NotFolder, 0};
    }
    return ::RemoveDirectoryW(wide.c_str()) != 0 ? SystemError{} : LastWindowsError();
  }

  SystemError List(const std::filesystem::path& folder,
                   std::vector<FolderEntry>& entries) override {
    entries.clear();
    std::wstring wide;
    if (const SystemError error =
            WideName(folder.empty() ? std::filesystem::path(".") : folder, wide)) {
      return error;
    }
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileExW(EveryEntryOf(wide).c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
      const DWORD code = ::GetLastError();
      // A drive's root has no "." and "..": an empty one matches nothing.
      return code == ERROR_FILE_NOT_FOUND ? SystemError{} : win32::FromWindowsError(code);
    }
    DWORD code = ERROR_SUCCESS;
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") {
        continue;
      }
      const std::optional<std::string> ansi = win32::AnsiName(name);
      entries.push_back({ansi ? *ansi : StandInName(name),
                         KindOf(found.dwFileAttributes, found.dwReserved0),
                         (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0,
                         (found.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0});
    } while (::FindNextFileW(search, &found) != 0);
    code = ::GetLastError();
    ::FindClose(search);
    return code == ERROR_NO_MORE_FILES ? SystemError{} : win32::FromWindowsError(code);
  }

  SystemError Status(const std::filesystem::path& path, bool followLinks,
                     EntryStatus& status) override {
    std::wstring wide;
    if (const SystemError error = WideName(path, wide)) {
      return error;
    }
    // Asking for attributes only is no use of the file: it works while another holds it.
    const DWORD flags =
        FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const Handle handle(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, flags, nullptr));
    if (!handle) {
      return LastWindowsError();
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(handle.Get(), &info) == 0) {
      return LastWindowsError();
    }
    DWORD tag = 0;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      FILE_ATTRIBUTE_TAG_INFO tagInfo{};
      if (::GetFileInformationByHandleEx(handle.Get(), FileAttributeTagInfo, &tagInfo,
                                         sizeof tagInfo) != 0) {
        tag = tagInfo.ReparseTag;
      }
    }
    status.kind = KindOf(info.dwFileAttributes, followLinks ? 0 : tag);
    if (status.kind == EntryKind::File && ::GetFileType(handle.Get()) != FILE_TYPE_DISK) {
      status.kind = EntryKind::Other;
    }
    status.length =
        status.kind == EntryKind::File ? Combine(info.nFileSizeHigh, info.nFileSizeLow) : 0;
    status.identity = {info.dwVolumeSerialNumber, Combine(info.nFileIndexHigh, info.nFileIndexLow)};
    status.links = status.kind == EntryKind::File ? info.nNumberOfLinks : 1;
    // A file time counts 100 ns from 1601.
    constexpr std::int64_t TicksPerSecond = 10000000;
    constexpr std::int64_t SecondsFrom1601To1970 = 11644473600;
    status.modified = static_cast<std::int64_t>(Combine(info.ftLastWriteTime.dwHighDateTime,
                                                        info.ftLastWriteTime.dwLowDateTime)) /
                          TicksPerSecond -
                      SecondsFrom1601To1970;
    return {};
  }

 private:
  static SystemError Move(const std::filesystem::path& from, const std::filesystem::path& to,
                          DWORD flags) {
    std::wstring wideFrom;
    std::wstring wideTo;
    if (const SystemError error = WideName(from, wideFrom)) {
      return error;
    }
    if (const SystemError error = WideName(to, wideTo)) {
      return error;
    }
    return ::MoveFileExW(wideFrom.c_str(), wideTo.c_str(), flags) != 0 ? SystemError{}
                                                                       : LastWindowsError();
  }

  std::atomic<std::uint64_t> serial_{0};
};

}  // namespace

Disk& HostDisk() {
  static WindowsDisk disk;
  return disk;
}

}  // namespace sw::platform
