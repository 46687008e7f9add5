#include "jobs/BackupCopies.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "archive/DirRecord.h"
#include "archive/EntryOperations.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/PathRules.h"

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

std::string FolderOf(const std::string& path) {
  const std::string folder = platform::PathRules::Host().FolderPart(path);
  return folder.empty() ? std::string(".") : folder;
}

// The directory file, written as a staged file beside the directory backup file.
std::unique_ptr<StagedFile> StageDirBackup(const ImportInputs& inputs, const ImportPlan& plan) {
  std::unique_ptr<StagedFile> staged = platform::TheDisk().Stage(plan.dirBackupFile);
  platform::FileStream directory(archive::DirFilePath(inputs.archivePath),
                                 platform::OpenMode::ReadExisting);
  platform::FileStream target(*staged);
  platform::CopyBytes(directory, target, directory.SizeAtOpen());
  return staged;
}

// A file that is to be flushed, not written: opened for writing, which some systems need for
// a flush, or for reading where writing is not allowed (a read-only copy), which is enough
// for the others.
std::unique_ptr<DiskFile> OpenToFlush(const std::string& path) {
  try {
    return platform::TheDisk().Open(path, platform::OpenMode::WriteExisting);
  } catch (const platform::FileError& error) {
    const DiskError kind = error.Error().kind;
    if (kind != DiskError::AccessDenied && kind != DiskError::ReadOnly) {
      throw;
    }
  }
  return platform::TheDisk().Open(path, platform::OpenMode::ReadExisting);
}

struct StagedCopy {
  NamePlan* plan;
  std::unique_ptr<StagedFile> file;
};

// Whether every name given is listed in the backup folder as a visible file of that very name.
std::unordered_map<std::string, bool> ListedAsFiles(const std::string& backupFolder) {
  std::vector<platform::FolderEntry> entries;
  std::unordered_map<std::string, bool> listed;
  if (const platform::SystemError error = platform::TheDisk().List(backupFolder, entries)) {
    throw platform::FileError(platform::FileOp::List, backupFolder, error);
  }
  for (const platform::FolderEntry& entry : entries) {
    listed[entry.name] = entry.kind == platform::EntryKind::File && !entry.hidden && !entry.system;
  }
  return listed;
}

}  // namespace

void TakeBackupCopies(const ImportInputs& inputs, ImportPlan& plan) {
  platform::Disk& disk = platform::TheDisk();
  const platform::PathRules& rules = platform::PathRules::Host();
  // A missing folder shows when the copies are to be put there.
  disk.CreateFolder(plan.backupFolder);

  std::unique_ptr<StagedFile> dirBackup = StageDirBackup(inputs, plan);
  // The older copies that stay are part of the first barrier: an earlier run may not have
  // seen them onto the disk.
  std::vector<std::unique_ptr<DiskFile>> kept;
  for (const NamePlan& name : plan.names) {
    if (name.refusal == Refusal::None && name.keepsOlderCopy) {
      kept.push_back(OpenToFlush(rules.Join(plan.backupFolder, name.name)));
    }
  }

  std::vector<NamePlan*> wanted;
  for (NamePlan& name : plan.names) {
    if (name.NeedsCopy()) {
      wanted.push_back(&name);
    }
  }
  std::vector<NamePlan*> named;
  std::size_t next = 0;
  do {
    std::vector<StagedCopy> batch;
    for (; next < wanted.size() && batch.size() < CopiesPerBarrier; ++next) {
      NamePlan& name = *wanted[next];
      std::unique_ptr<StagedFile> file;
      try {
        file = disk.Stage(rules.Join(plan.backupFolder, name.name));
      } catch (const platform::FileError& error) {
        if (!NameNotTaken(error)) {
          throw;
        }
        name.refusal = Refusal::NameRefused;
        continue;
      }
      archive::CopySlot(inputs.archivePath, *name.SlotToKeep(), *file);
      batch.push_back({&name, std::move(file)});
    }

    std::vector<DiskFile*> barrier;
    barrier.reserve(batch.size() + 1 + kept.size());
    for (const StagedCopy& copy : batch) {
      barrier.push_back(copy.file.get());
    }
    if (dirBackup) {
      barrier.push_back(dirBackup.get());
      for (const auto& file : kept) {
        barrier.push_back(file.get());
      }
    }
    disk.SyncFiles(barrier);

    if (dirBackup) {
      // Named before any copy, and its name on the disk first: no copy is ever without it.
      dirBackup->CommitReplacing();
      dirBackup.reset();
      kept.clear();
      disk.SyncFolder(FolderOf(plan.dirBackupFile));
    }
    for (StagedCopy& copy : batch) {
      try {
        copy.file->Commit();
      } catch (const platform::FileError& error) {
        if (error.Error().kind == DiskError::Exists) {
          // Put there since the plan was made: not ours, and left as it is.
          copy.plan->refusal = Refusal::ForeignFile;
          continue;
        }
        if (!NameNotTaken(error)) {
          throw;
        }
        copy.plan->refusal = Refusal::NameRefused;
        continue;
      }
      named.push_back(copy.plan);
    }
  } while (next < wanted.size());
  if (named.empty() && std::none_of(plan.names.begin(), plan.names.end(),
                                    [](const NamePlan& name) { return name.keepsOlderCopy; })) {
    return;
  }
  disk.SyncFolder(plan.backupFolder);

  // A copy must come back to a restore under the name it was given: a file system may store
  // another (case, characters) or hide it.
  const std::unordered_map<std::string, bool> listed = ListedAsFiles(plan.backupFolder);
  for (NamePlan& name : plan.names) {
    if (name.refusal != Refusal::None || (!name.keepsOlderCopy && name.SlotToKeep() == nullptr)) {
      continue;
    }
    const auto found = listed.find(name.name);
    if (found != listed.end() && found->second) {
      continue;
    }
    const bool ours = !name.keepsOlderCopy;
    name.refusal = Refusal::NameRefused;
    if (ours) {
      disk.Delete(rules.Join(plan.backupFolder, name.name));
    }
  }
}

}  // namespace sw::jobs
