// The backup copies of a run staged, synced in barriers, listed in the record and then named.
#include "jobs/BackupCopies.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "archive/DirRecord.h"
#include "archive/EntryOperations.h"
#include "jobs/GrownDirectory.h"
#include "jobs/SetRecord.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/PathRules.h"
#include "platform/Sha256.h"

namespace sw::jobs {
namespace {

using platform::DiskError;
using platform::DiskFile;
using platform::StagedFile;

// Staged copies stay open until their barrier; a run with more copies takes them in batches,
// each with a barrier of its own, so that it never runs out of descriptors.
constexpr std::size_t CopiesPerBarrier = 256;

// Refusals of a name by the file system, as opposed to a disk that fails.
bool NameNotTaken(const platform::FileError& error) {
  const DiskError kind = error.Error().kind;
  return kind == DiskError::InvalidName || kind == DiskError::NameTooLong ||
         kind == DiskError::InvalidArgument;
}

// The directory file, written as a staged file beside the directory backup file; its length
// and hash go into the record of a set this run begins.
std::unique_ptr<StagedFile> StageDirBackup(DiskFile& directory, const ImportPlan& plan,
                                           SetRecord& record, platform::Disk& disk) {
  std::unique_ptr<StagedFile> staged = disk.Stage(plan.dirBackupFile);
  platform::FileStream from(directory);
  platform::FileStream target(*staged);
  platform::Sha256 hash;
  platform::CopyBytes(from, target, from.SizeAtOpen(), &hash);
  record.dirLength = from.SizeAtOpen();
  record.dirHash = hash.Finish();
  return staged;
}

// A file that is to be flushed, not written: opened for writing, which some systems need for
// a flush, or for reading where writing is not allowed (a read-only copy), which is enough
// for the others.
std::unique_ptr<DiskFile> OpenToFlush(const std::string& path, platform::Disk& disk) {
  try {
    return disk.Open(path, platform::OpenMode::WriteExisting);
  } catch (const platform::FileError& error) {
    const DiskError kind = error.Error().kind;
    if (kind != DiskError::AccessDenied && kind != DiskError::ReadOnly) {
      throw;
    }
  }
  return disk.Open(path, platform::OpenMode::ReadExisting);
}

struct StagedCopy {
  const NamePlan* plan;
  std::unique_ptr<StagedFile> file;
};

// Whether every name given is listed in the backup folder as a visible file of that very name.
std::unordered_map<std::string, bool> ListedAsFiles(const std::string& backupFolder,
                                                    platform::Disk& disk) {
  std::vector<platform::FolderEntry> entries;
  std::unordered_map<std::string, bool> listed;
  if (const platform::SystemError error = disk.List(backupFolder, entries)) {
    throw platform::FileError(platform::FileOp::List, backupFolder, error);
  }
  for (const platform::FolderEntry& entry : entries) {
    listed[entry.name] = entry.kind == platform::EntryKind::File && !entry.hidden && !entry.system;
  }
  return listed;
}

// What this run made of the set: taken away again when the run ends without a copy in the
// set, also when an error ends it. The directory backup file goes first, so that it never
// stands without the record (it would then pass for a set of an earlier version).
class MadeByThisRun {
 public:
  MadeByThisRun(const ImportPlan& plan, platform::Disk& disk) : plan_(plan), disk_(disk) {}
  ~MadeByThisRun() {
    if (!keep_) {
      Undo();
    }
  }
  MadeByThisRun(const MadeByThisRun&) = delete;
  MadeByThisRun& operator=(const MadeByThisRun&) = delete;

  bool folder = false;
  bool record = false;
  bool dirBackup = false;
  void Keep() noexcept { keep_ = true; }

 private:
  void Undo() noexcept {
    platform::Disk& disk = disk_;
    try {
      if (dirBackup) {
        if (disk.Delete(plan_.dirBackupFile)) {
          return;
        }
        disk.SyncFolder(platform::PathRules::Host().HoldingFolder(plan_.dirBackupFile));
      }
      if (record) {
        disk.Delete(SetRecordFileOf(plan_.backupFolder));
      }
      if (folder) {
        disk.RemoveFolder(plan_.backupFolder);
      }
    } catch (...) {
      // Only what this run made is at stake, and none of it holds a copy.
    }
  }

  const ImportPlan& plan_;
  platform::Disk& disk_;
  bool keep_ = false;
};

// A name grown in place whose copy was refused is not replaced: the directory the run writes
// must keep its slot as it is. Staged anew without it, and the record with it, synced and
// named before any slot is written.
void RestageWithout(const CopyRefusals& refused, DiskFile& directory, const ImportPlan& plan,
                    SetRecord& record, TakenCopies& taken, platform::Disk& disk) {
  ImportPlan kept = plan;
  for (NamePlan& name : kept.names) {
    if (refused.contains(name.name)) {
      name.growth.reset();
    }
  }
  taken.grownDirectory.reset();
  ArchiveState state;
  taken.grownDirectory = StageGrownDirectory(directory, kept, disk, state);
  record.written.back() = state;
  const std::unique_ptr<StagedFile> recordFile = StageSetRecord(plan.backupFolder, record, disk);
  DiskFile* const files[] = {taken.grownDirectory.get(), recordFile.get()};
  disk.SyncFiles(files);
  recordFile->CommitReplacing();
  disk.SyncFolder(plan.backupFolder);
}

}  // namespace

TakenCopies TakeBackupCopies(const ImportInputs& inputs, DiskFile& directory,
                             const ImportPlan& plan) {
  TakenCopies taken;
  CopyRefusals& refused = taken.refused;
  platform::Disk& disk = *inputs.disk;
  const platform::PathRules& rules = platform::PathRules::Host();
  MadeByThisRun made(plan, disk);
  // A missing folder shows when the copies are to be put there.
  made.folder = !plan.folderExisted && !disk.CreateFolder(plan.backupFolder);

  const bool recorded = plan.kind != SetKind::Legacy;
  // A set that has grown the archive keeps the directory it began with as its directory
  // backup file: that is what a restore puts back.
  const bool grownBefore = plan.record && !plan.record->written.empty();
  SetRecord record;
  std::unique_ptr<StagedFile> dirBackup;
  // The files that stay are part of the first barrier: an earlier run may not have seen them
  // onto the disk.
  std::vector<std::unique_ptr<DiskFile>> kept;
  if (grownBefore) {
    kept.push_back(OpenToFlush(plan.dirBackupFile, disk));
  } else {
    dirBackup = StageDirBackup(directory, plan, record, disk);
  }
  record.imgLength = plan.dataLength;
  if (plan.record && (!plan.staying.empty() || grownBefore)) {
    // The set goes on: it was begun with the archive as its record says.
    record.dirLength = plan.record->dirLength;
    record.dirHash = plan.record->dirHash;
    record.imgLength = plan.record->imgLength;
    record.written = plan.record->written;
  }
  record.copies = plan.staying;
  if (plan.Grows()) {
    // The directory this run will write is known, and listed, before any byte goes out.
    ArchiveState state;
    taken.grownDirectory = StageGrownDirectory(directory, plan, disk, state);
    record.written.push_back(state);
  }

  for (const NamePlan& name : plan.names) {
    if (name.refusal == Refusal::None && name.keepsOlderCopy) {
      kept.push_back(OpenToFlush(rules.Join(plan.backupFolder, name.name), disk));
    }
  }
  const bool keepsAny = std::any_of(plan.names.begin(), plan.names.end(), [](const NamePlan& n) {
    return n.refusal == Refusal::None && n.keepsOlderCopy;
  });
  if (keepsAny || grownBefore) {
    made.Keep();  // the set holds copies, or a directory to put back, already
  }

  std::vector<const NamePlan*> wanted;
  for (const NamePlan& name : plan.names) {
    if (name.NeedsCopy()) {
      wanted.push_back(&name);
    }
  }
  std::vector<const NamePlan*> named;
  std::size_t next = 0;
  bool first = true;
  do {
    std::vector<StagedCopy> batch;
    for (; next < wanted.size() && batch.size() < CopiesPerBarrier; ++next) {
      const NamePlan& name = *wanted[next];
      std::unique_ptr<StagedFile> file;
      try {
        file = disk.Stage(rules.Join(plan.backupFolder, name.name));
      } catch (const platform::FileError& error) {
        if (!NameNotTaken(error)) {
          throw;
        }
        refused[name.name] = Refusal::NameRefused;
        continue;
      }
      platform::Sha256 hash;
      const archive::MatchedRecord& slot = *name.SlotToKeep();
      archive::CopySlot(inputs.archivePath, slot, *file, disk, &hash);
      std::erase_if(record.copies, [&](const RecordedCopy& c) { return c.name == name.name; });
      record.copies.push_back({name.name, slot.slotBytes, hash.Finish(), name.CopiedRecords()});
      batch.push_back({&name, std::move(file)});
    }
    std::unique_ptr<StagedFile> recordFile;
    if (recorded) {
      recordFile = StageSetRecord(plan.backupFolder, record, disk);
    }

    std::vector<DiskFile*> barrier;
    barrier.reserve(batch.size() + 2 + kept.size());
    for (const StagedCopy& copy : batch) {
      barrier.push_back(copy.file.get());
    }
    if (recordFile) {
      barrier.push_back(recordFile.get());
    }
    if (first) {
      if (dirBackup) {
        barrier.push_back(dirBackup.get());
      }
      if (taken.grownDirectory) {
        barrier.push_back(taken.grownDirectory.get());
      }
      for (const auto& file : kept) {
        barrier.push_back(file.get());
      }
    }
    disk.SyncFiles(barrier);

    // The record names every copy before any of them has a name: the set never holds a copy
    // of ours that it does not list.
    if (recordFile) {
      recordFile->CommitReplacing();
      made.record = made.record || !plan.record;
      disk.SyncFolder(plan.backupFolder);
    }
    if (dirBackup) {
      // Named before any copy, and its name on the disk first: no copy is ever without it.
      dirBackup->CommitReplacing();
      made.dirBackup = !plan.dirBackupExisted;
      dirBackup.reset();
      disk.SyncFolder(rules.HoldingFolder(plan.dirBackupFile));
    }
    kept.clear();
    first = false;
    for (StagedCopy& copy : batch) {
      try {
        copy.file->Commit();
      } catch (const platform::FileError& error) {
        if (error.Error().kind == DiskError::Exists) {
          // Put there since the plan was made: not ours, and left as it is.
          refused[copy.plan->name] = Refusal::ForeignFile;
          continue;
        }
        if (!NameNotTaken(error)) {
          throw;
        }
        refused[copy.plan->name] = Refusal::NameRefused;
        continue;
      }
      named.push_back(copy.plan);
      made.Keep();  // the set holds a copy of this run
    }
  } while (next < wanted.size());
  if (plan.Grows()) {
    made.Keep();  // the run writes past the slots next: the set must stay to undo it
  }
  if (named.empty() && !keepsAny && !plan.Grows()) {
    return taken;  // no copy in the set: what this run made goes again
  }
  disk.SyncFolder(plan.backupFolder);

  // A copy must come back to a restore under the name it was given: a file system may store
  // another (case, characters) or hide it.
  const std::unordered_map<std::string, bool> listed = ListedAsFiles(plan.backupFolder, disk);
  for (const NamePlan& name : plan.names) {
    if (name.refusal != Refusal::None || refused.contains(name.name) ||
        (!name.keepsOlderCopy && !name.NeedsCopy())) {
      continue;
    }
    const auto found = listed.find(name.name);
    if (found != listed.end() && found->second) {
      continue;
    }
    const bool ours = !name.keepsOlderCopy;
    refused[name.name] = Refusal::NameRefused;
    if (ours) {
      disk.Delete(rules.Join(plan.backupFolder, name.name));
    }
  }
  if (taken.grownDirectory &&
      std::any_of(plan.names.begin(), plan.names.end(), [&](const NamePlan& n) {
        return n.growth && n.growth->inPlace && refused.contains(n.name);
      })) {
    RestageWithout(refused, directory, plan, record, taken, disk);
  }
  return taken;
}

}  // namespace sw::jobs
