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

// The directory file, written as a staged file beside the directory backup file.
std::unique_ptr<StagedFile> StageDirBackup(DiskFile& directory, const ImportPlan& plan,
                                           platform::Disk& disk) {
  std::unique_ptr<StagedFile> staged = disk.Stage(plan.dirBackupFile);
  platform::FileStream from(directory);
  platform::FileStream target(*staged);
  platform::CopyBytes(from, target, from.SizeAtOpen());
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

// The copy step of one run, cut into the steps of the order it keeps; each step makes one
// thing durable, and the set never holds a copy of ours that its record does not list.
class CopyStep {
 public:
  CopyStep(const ImportInputs& inputs, DiskFile& directory, const ImportPlan& plan)
      : inputs_(inputs),
        directory_(directory),
        plan_(plan),
        disk_(*inputs.disk),
        recorded_(plan.kind != SetKind::Legacy) {
    taken_.additions = std::make_unique<SetAdditions>(plan, disk_);
    // A missing folder shows when the copies are to be put there.
    if (!plan.folderExisted && !disk_.CreateFolder(plan.backupFolder)) {
      taken_.additions->MadeFolder();
    }
  }

  // The set's files besides the copies, staged: the directory backup file when the set has
  // none yet (one that is there is the directory the set began with, and stays as it is), the
  // directory this run writes when it grows the archive, and the record so far.
  void StageSetFiles() {
    if (plan_.writesDirBackup) {
      dirBackup_ = StageDirBackup(directory_, plan_, disk_);
    } else {
      kept_.push_back(OpenToFlush(plan_.dirBackupFile, disk_));
    }
    const ArchiveState begun = plan_.Begun();
    record_.dirLength = begun.dirLength;
    record_.dirHash = begun.dirHash;
    record_.imgLength = begun.imgLength;
    record_.dataIdentity = plan_.dataIdentity;
    if (plan_.GoesOn()) {
      record_.dataIdentity = plan_.record->dataIdentity;
      record_.written = plan_.record->written;
    }
    record_.copies = plan_.staying;
    if (plan_.Grows()) {
      // The directory this run will write is known, and listed, before any byte goes out.
      ArchiveState state;
      taken_.grownDirectory = StageGrownDirectory(directory_, plan_, disk_, state);
      record_.written.push_back(state);
    }
  }

  // The older copies that stay are part of the first barrier: an earlier run may not have seen
  // them onto the disk.
  void HoldOlderCopies() {
    const platform::PathRules& rules = platform::PathRules::Host();
    for (const NamePlan& name : plan_.names) {
      if (name.Writes() && name.keepsOlderCopy) {
        kept_.push_back(OpenToFlush(rules.Join(plan_.backupFolder, name.name), disk_));
        keepsAny_ = true;
        MarkBeingWritten(name);
      }
    }
  }

  // The names that get a new copy in this run, in the plan's order.
  std::vector<const NamePlan*> Wanted() const {
    std::vector<const NamePlan*> wanted;
    for (const NamePlan& name : plan_.names) {
      if (name.NeedsCopy()) {
        wanted.push_back(&name);
      }
    }
    return wanted;
  }

  struct Batch {
    std::vector<StagedCopy> copies;
    std::unique_ptr<StagedFile> record;
  };

  // The next copies of wanted from next on, each staged with its bytes and its hash in the
  // record, and the record listing them staged; a name the file system will not take is
  // refused instead.
  Batch StageBatch(const std::vector<const NamePlan*>& wanted, std::size_t& next) {
    const platform::PathRules& rules = platform::PathRules::Host();
    Batch batch;
    // Opened at the batch's first copy, for all of them; closed before any slot is written.
    std::unique_ptr<DiskFile> data;
    for (; next < wanted.size() && batch.copies.size() < CopiesPerBarrier; ++next) {
      const NamePlan& name = *wanted[next];
      std::unique_ptr<StagedFile> file;
      try {
        file = disk_.Stage(rules.Join(plan_.backupFolder, name.name));
      } catch (const platform::FileError& error) {
        if (!NameNotTaken(error)) {
          throw;
        }
        taken_.refused[name.name] = Refusal::NameRefused;
        continue;
      }
      platform::Sha256 hash;
      const archive::MatchedRecord& slot = *name.SlotToKeep();
      if (!data) {
        data = disk_.Open(inputs_.archivePath, platform::OpenMode::ReadExisting);
      }
      archive::CopySlot(*data, slot, *file, &hash);
      std::erase_if(record_.copies, [&](const RecordedCopy& c) { return c.name == name.name; });
      const platform::Sha256Digest copied = hash.Finish();
      record_.copies.push_back({name.name, slot.slotBytes, copied, name.CopiedRecords(), copied});
      MarkBeingWritten(name);
      batch.copies.push_back({&name, std::move(file)});
    }
    if (recorded_) {
      batch.record = StageSetRecord(plan_.backupFolder, record_, disk_);
    }
    return batch;
  }

  // One barrier: the batch's copies and record, and with the first batch the directory backup
  // file, the directory this run writes and the older copies that stay.
  void SyncBatch(const Batch& batch) {
    std::vector<DiskFile*> barrier;
    barrier.reserve(batch.copies.size() + 3 + kept_.size());
    for (const StagedCopy& copy : batch.copies) {
      barrier.push_back(copy.file.get());
    }
    if (batch.record) {
      barrier.push_back(batch.record.get());
    }
    if (first_) {
      if (dirBackup_) {
        barrier.push_back(dirBackup_.get());
      }
      if (taken_.grownDirectory) {
        barrier.push_back(taken_.grownDirectory.get());
      }
      for (const auto& file : kept_) {
        barrier.push_back(file.get());
      }
    }
    disk_.SyncFiles(barrier);
    kept_.clear();
  }

  // The record takes its name before any copy it lists has one, and its folder is synced.
  void NameRecord(const Batch& batch) {
    if (!batch.record) {
      return;
    }
    batch.record->CommitReplacing();
    taken_.additions->WroteRecord();
    disk_.SyncFolder(plan_.backupFolder);
  }

  // The directory backup file takes its name before any copy, never over one that a program put
  // there since the plan was made, and its folder is synced: no copy is ever without it.
  void NameDirBackup() {
    if (!dirBackup_) {
      return;
    }
    dirBackup_->Commit();
    taken_.additions->MadeDirBackup();
    dirBackup_.reset();
    disk_.SyncFolder(platform::PathRules::Host().HoldingFolder(plan_.dirBackupFile));
  }

  // The batch's copies take their names, never over a file: one that lies there now was put
  // there since the plan was made, is not ours and is left as it is.
  void NameCopies(Batch& batch) {
    for (StagedCopy& copy : batch.copies) {
      try {
        copy.file->Commit();
      } catch (const platform::FileError& error) {
        if (error.Error().kind == DiskError::Exists) {
          taken_.refused[copy.plan->name] = Refusal::ForeignFile;
          continue;
        }
        if (!NameNotTaken(error)) {
          throw;
        }
        taken_.refused[copy.plan->name] = Refusal::NameRefused;
        continue;
      }
      named_ = true;
      taken_.additions->NamedCopy(copy.plan->name);
    }
    first_ = false;
  }

  // The copies' names on the disk, each as a restore will look for it: a file system may store
  // another name (case, characters) or hide it, and such a copy is refused and goes again.
  // Then, where an entry grown in place lost its copy, the directory is staged without it.
  TakenCopies Finish() {
    if (named_ || keepsAny_) {
      disk_.SyncFolder(plan_.backupFolder);
      ConfirmListed();
    }
    if (taken_.grownDirectory &&
        std::any_of(plan_.names.begin(), plan_.names.end(), [&](const NamePlan& n) {
          return n.growth && n.growth->inPlace && taken_.refused.contains(n.name);
        })) {
      RestageWithout(taken_.refused, directory_, plan_, record_, taken_, disk_);
    }
    if (recorded_) {
      taken_.record = record_;
    }
    return std::move(taken_);
  }

 private:
  void ConfirmListed() {
    const platform::PathRules& rules = platform::PathRules::Host();
    const std::unordered_map<std::string, bool> listed = ListedAsFiles(plan_.backupFolder, disk_);
    for (const NamePlan& name : plan_.names) {
      if (!name.Writes() || taken_.refused.contains(name.name) ||
          (!name.keepsOlderCopy && !name.NeedsCopy())) {
        continue;
      }
      const auto found = listed.find(name.name);
      if (found != listed.end() && found->second) {
        continue;
      }
      taken_.refused[name.name] = Refusal::NameRefused;
      if (!name.keepsOlderCopy) {
        disk_.Delete(rules.Join(plan_.backupFolder, name.name));
      }
    }
  }

  // A name written in place has its copy listed as being written: until the run confirms
  // what its slots hold, a restore takes whatever they hold as the set's own only in the
  // archive the set lies beside. A moved entry's old slot keeps what it holds.
  void MarkBeingWritten(const NamePlan& name) {
    if (name.growth && !name.growth->inPlace) {
      return;
    }
    for (RecordedCopy& copy : record_.copies) {
      if (copy.name == name.name) {
        copy.written.reset();
      }
    }
  }

  const ImportInputs& inputs_;
  DiskFile& directory_;
  const ImportPlan& plan_;
  platform::Disk& disk_;
  const bool recorded_;
  TakenCopies taken_;
  SetRecord record_;
  std::unique_ptr<StagedFile> dirBackup_;
  std::vector<std::unique_ptr<DiskFile>> kept_;  // files that stay, flushed in the first barrier
  bool keepsAny_ = false;                        // a name keeps an older copy of the set
  bool named_ = false;                           // a copy of this run has its name
  bool first_ = true;                            // the first batch is still to come
};

}  // namespace

TakenCopies TakeBackupCopies(const ImportInputs& inputs, DiskFile& directory,
                             const ImportPlan& plan) {
  CopyStep step(inputs, directory, plan);
  step.StageSetFiles();
  step.HoldOlderCopies();
  const std::vector<const NamePlan*> wanted = step.Wanted();
  std::size_t next = 0;
  do {
    CopyStep::Batch batch = step.StageBatch(wanted, next);
    step.SyncBatch(batch);
    step.NameRecord(batch);
    step.NameDirBackup();
    step.NameCopies(batch);
  } while (next < wanted.size());
  return step.Finish();
}

}  // namespace sw::jobs
