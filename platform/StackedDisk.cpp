// Every operation of a stacked disk and of its files asked for first and passed on.
#include "platform/StackedDisk.h"

#include <utility>

#include "platform/FileError.h"

namespace sw::platform {
namespace {

// Puts a disk in front of another so that a derived disk can refuse or observe what passes
// through. An operation first asks Before(); an error from it is thrown by Check, or returned
// where the operation returns a SystemError, while RemoveStaleStaged just does nothing. Open and
// Stage wrap the files they get, so that reads, writes, truncates, syncs and commits on them come
// back to the same disk. The hooks for finished operations run after the file below has returned,
// so one that throws is not reported.
void Check(StackedDisk& disk, DiskOp op, FileOp fileOp, const std::filesystem::path& path) {
  if (const SystemError error = disk.Before(op, path)) {
    throw FileError(fileOp, path, error);
  }
}

// Passes a file's operations on, each asked for first and told after.
template <typename Base>
class Stacked : public Base {
 public:
  // Base is initialised before the members, so inner->Path() is read while inner still holds the
  // file; the move into inner_ comes after. disk_ is a reference, so the disk must outlive the
  // files it hands out.
  Stacked(StackedDisk& disk, std::unique_ptr<Base> inner)
      : Base(inner->Path()), disk_(disk), inner_(std::move(inner)) {}

  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    Check(disk_, DiskOp::Read, FileOp::Read, this->Path());
    return inner_->ReadAt(offset, buffer, count);
  }
  void WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) override {
    Check(disk_, DiskOp::Write, FileOp::Write, this->Path());
    inner_->WriteAt(offset, buffer, count);
    // The hook gets the wrapper, the same object the caller holds, so a disk that keeps track by
    // file sees one identity for writes, truncates, syncs and commits.
    disk_.Wrote(*this, offset, buffer, count);
  }
  // Length, Identity and ConfirmHeld have no DiskOp and go down unasked, so Before() cannot fail
  // them.
  std::uint64_t Length() override { return inner_->Length(); }
  void Truncate(std::uint64_t length) override {
    Check(disk_, DiskOp::Truncate, FileOp::Truncate, this->Path());
    inner_->Truncate(length);
    disk_.Truncated(*this, length);
  }
  void SyncData() override {
    Check(disk_, DiskOp::SyncFile, FileOp::Sync, this->Path());
    inner_->SyncData();
    disk_.Synced(*this);
  }
  FileIdentity Identity() override { return inner_->Identity(); }
  void ConfirmHeld() override { inner_->ConfirmHeld(); }
  DiskFile& Inner() { return *inner_; }

 protected:
  StackedDisk& disk_;
  std::unique_ptr<Base> inner_;
};

using StackedFile = Stacked<DiskFile>;

// Adds the two commits that only a staged file has. Both ask with DiskOp::Commit and report
// through Committed, so a derived disk is not told which of them ran.
class StackedStagedFile : public Stacked<StagedFile> {
 public:
  using Stacked::Stacked;
  void Commit() override {
    Check(disk_, DiskOp::Commit, FileOp::Create, Path());
    inner_->Commit();
    disk_.Committed(*this);
  }
  void CommitReplacing() override {
    Check(disk_, DiskOp::Commit, FileOp::Create, Path());
    inner_->CommitReplacing();
    disk_.Committed(*this);
  }
};

// Takes off one layer of wrapping, no more: with two stacked disks the result is the lower one's
// wrapper, which that disk unwraps in its own SyncFiles. Two casts are needed because
// Stacked<DiskFile> and Stacked<StagedFile> are separate classes, neither derived from the other.
// A file with neither wrapper is passed on as it is.
DiskFile& InnerOf(DiskFile* file) {
  if (auto* plain = dynamic_cast<StackedFile*>(file)) {
    return plain->Inner();
  }
  if (auto* staged = dynamic_cast<StackedStagedFile*>(file)) {
    return staged->Inner();
  }
  return *file;
}

}  // namespace

const char* DiskOpName(DiskOp op) {
  switch (op) {
    case DiskOp::Open:
      return "open";
    case DiskOp::Create:
      return "create";
    case DiskOp::Stage:
      return "stage";
    case DiskOp::Commit:
      return "commit";
    case DiskOp::Read:
      return "read";
    case DiskOp::Write:
      return "write";
    case DiskOp::Truncate:
      return "truncate";
    case DiskOp::SyncFile:
      return "sync file";
    case DiskOp::SyncFolder:
      return "sync folder";
    case DiskOp::Rename:
      return "rename";
    case DiskOp::Delete:
      return "delete";
    case DiskOp::CreateFolder:
      return "create folder";
    case DiskOp::RemoveFolder:
      return "remove folder";
    case DiskOp::List:
      return "list";
    case DiskOp::Status:
      return "status";
    case DiskOp::Lock:
      return "lock";
    case DiskOp::RemoveStale:
      return "remove stale";
  }
  // The switch has no default, so a compiler can warn about a DiskOp without a name; only a value
  // outside the enum gets here.
  return "?";
}

std::unique_ptr<DiskFile> StackedDisk::Open(const std::filesystem::path& path, OpenMode mode) {
  const bool create = mode == OpenMode::CreateReadWrite;
  // Only CreateReadWrite asks as Create; any other mode asks as Open. The disk below is not
  // touched until Check has returned, so a refused create leaves no file behind.
  Check(*this, create ? DiskOp::Create : DiskOp::Open, create ? FileOp::Create : FileOp::Open,
        path);
  return std::make_unique<StackedFile>(*this, inner_.Open(path, mode));
}

std::unique_ptr<StagedFile> StackedDisk::Stage(const std::filesystem::path& finalPath) {
  Check(*this, DiskOp::Stage, FileOp::Create, finalPath);
  return std::make_unique<StackedStagedFile>(*this, inner_.Stage(finalPath));
}

void StackedDisk::RemoveStaleStaged(const std::filesystem::path& folder) {
  // A refusal is dropped rather than thrown, and the leftovers simply stay.
  if (!Before(DiskOp::RemoveStale, folder)) {
    inner_.RemoveStaleStaged(folder);
  }
}

std::unique_ptr<DiskLock> StackedDisk::Lock(const std::filesystem::path& path) {
  Check(*this, DiskOp::Lock, FileOp::Lock, path);
  // The lock is handed out unwrapped, so nothing done with it later passes through Before().
  return inner_.Lock(path);
}

void StackedDisk::SyncFiles(std::span<DiskFile* const> files) {
  std::vector<DiskFile*> inner;
  // Every file is asked for before the disk below syncs the batch: if the third of five is
  // refused, Check throws and this call has synced none.
  for (DiskFile* file : files) {
    Check(*this, DiskOp::SyncFile, FileOp::Sync, file->Path());
    inner.push_back(&InnerOf(file));
  }
  inner_.SyncFiles(inner);
  // Told only once the whole batch is through, so an exception from the disk below leaves all of
  // them unreported.
  for (DiskFile* file : files) {
    Synced(*file);
  }
}

void StackedDisk::SyncFolder(const std::filesystem::path& folder) {
  Check(*this, DiskOp::SyncFolder, FileOp::Sync, folder);
  inner_.SyncFolder(folder);
}

SystemError StackedDisk::RenameNoReplace(const std::filesystem::path& from,
                                         const std::filesystem::path& to) {
  // Before() sees only the new name, and the same op for both renames; a disk that needs the old
  // name has to override the rename itself.
  if (const SystemError error = Before(DiskOp::Rename, to)) {
    return error;
  }
  return inner_.RenameNoReplace(from, to);
}

SystemError StackedDisk::RenameOver(const std::filesystem::path& from,
                                    const std::filesystem::path& to) {
  if (const SystemError error = Before(DiskOp::Rename, to)) {
    return error;
  }
  return inner_.RenameOver(from, to);
}

SystemError StackedDisk::Delete(const std::filesystem::path& path) {
  if (const SystemError error = Before(DiskOp::Delete, path)) {
    return error;
  }
  return inner_.Delete(path);
}

SystemError StackedDisk::CreateFolder(const std::filesystem::path& path) {
  if (const SystemError error = Before(DiskOp::CreateFolder, path)) {
    return error;
  }
  return inner_.CreateFolder(path);
}

SystemError StackedDisk::RemoveFolder(const std::filesystem::path& path) {
  if (const SystemError error = Before(DiskOp::RemoveFolder, path)) {
    return error;
  }
  return inner_.RemoveFolder(path);
}

SystemError StackedDisk::List(const std::filesystem::path& folder,
                              std::vector<FolderEntry>& entries) {
  if (const SystemError error = Before(DiskOp::List, folder)) {
    // The caller's vector may still hold an earlier listing, which must not pass for this
    // folder's.
    entries.clear();
    return error;
  }
  return inner_.List(folder, entries);
}

SystemError StackedDisk::Status(const std::filesystem::path& path, bool followLinks,
                                EntryStatus& status) {
  if (const SystemError error = Before(DiskOp::Status, path)) {
    // status keeps whatever the caller had in it, so it means nothing until the returned error has
    // been checked.
    return error;
  }
  return inner_.Status(path, followLinks, status);
}

}  // namespace sw::platform
