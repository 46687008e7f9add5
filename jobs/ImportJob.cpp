// The import run: the plan, the backup copies, then each selected file written into its slot.
#include "jobs/ImportJob.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "archive/DirRecord.h"
#include "archive/EntryOperations.h"
#include "archive/HeldDirectory.h"
#include "jobs/BackupCopies.h"
#include "jobs/BackupSet.h"
#include "jobs/ImportPlan.h"
#include "jobs/SetHold.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/PathRules.h"

namespace sw::jobs {
namespace {

// Writes the selected file of plan into its entry, and tells what became of it. With backup on,
// only where the directory still holds the records the plan found: their bytes are the ones
// the set keeps.
NameOutcome Replace(const ImportInputs& inputs, archive::HeldDirectory& directory,
                    const NamePlan& plan) {
  const std::vector<archive::MatchedRecord> records =
      archive::FindRecords(directory.File(), plan.name);
  if (inputs.backup && !SameRecords(records, plan.records)) {
    return RefusedOutcome(plan, Refusal::RecordsChanged);
  }
  if (records.empty()) {
    return NoEntry(plan.name, plan.source, plan.other);
  }
  directory.ConfirmHeld();
  if (plan.growth) {
    // A slot of its own, which the directory the run writes at its end points the entry at.
    archive::WriteSlot(inputs.archivePath, std::uint64_t{plan.growth->start} * archive::SectorSize,
                       std::uint64_t{plan.growth->sectors} * archive::SectorSize, plan.source,
                       *inputs.disk);
    return Replaced(plan.name, plan.source);
  }
  // With backup on the records are the ones planned for (above), so the plan's targets are.
  const archive::SlotWrites writes = archive::ReplaceRecords(
      inputs.archivePath, inputs.backup ? plan.Targets() : records, plan.source, *inputs.disk);
  if (writes.took > 0) {
    return Replaced(plan.name, plan.source);
  }
  if (writes.largestSlot == 0) {
    return EmptySlot(plan.name, plan.source);
  }
  return TooLarge(plan.name, plan.source, writes.sourceBytes, writes.largestSlot);
}

// Gives the directory the run wrote its name, once the data file's new bytes are on the disk:
// the directory is wholly the old or wholly the new one, and never points at bytes that are
// not there. Only while the directory the plan read is still as it was.
void WriteGrownDirectory(const ImportInputs& inputs, archive::HeldDirectory& directory,
                         const ImportPlan& plan, platform::StagedFile& grown) {
  platform::Disk& disk = *inputs.disk;
  {
    const std::unique_ptr<platform::DiskFile> data =
        disk.Open(inputs.archivePath, platform::OpenMode::WriteExisting);
    platform::DiskFile* const files[] = {data.get()};
    disk.SyncFiles(files);
  }
  directory.ConfirmHeld();
  platform::FileStream held(directory.File());
  if (platform::HashBytes(held, held.SizeAtOpen()) != plan.now.dirHash) {
    // Rewritten in place where no lease could be had: the directory to write is not of it.
    throw platform::FileError(platform::FileOp::Lock, directory.Path(), platform::DiskError::InUse);
  }
  const std::string folder = platform::PathRules::Host().HoldingFolder(directory.Path().string());
  directory.Release();
  grown.CommitReplacing();
  disk.SyncFolder(folder);
}

// Tells the record how many entries the run wrote at the archive's end and by how many sectors
// the data file grew, once the directory that points there is in place.
void CountGrowth(const ImportPlan& plan, RunRecord& record) {
  std::uint64_t end = plan.dataLength;
  for (const NameOutcome& outcome : record.Outcomes) {
    const NamePlan* named = outcome.Done() ? plan.Find(outcome.name) : nullptr;
    if (named != nullptr && named->growth) {
      ++record.GrownEntries;
      end = std::max(end, (std::uint64_t{named->growth->start} + named->growth->sectors) *
                              archive::SectorSize);
    }
  }
  record.GrownSectors = archive::SectorsOf(end) - archive::SectorsOf(plan.dataLength);
}

}  // namespace

void RunImport(const ImportInputs& inputs, RunRecord& record, ProgressSink& progress) {
  record.Start();
  progress.SetMaximum(static_cast<int>(inputs.selectedNames.size()));
  if (inputs.selectedNames.empty()) {
    return;
  }
  // Held from here to the end of the run; a damaged directory ends the run before anything is
  // created or written.
  archive::HeldDirectory directory(inputs.archivePath, *inputs.disk);
  const std::string dirBackupFile = DirBackupFileOfArchive(inputs.archivePath);
  std::optional<SetHold> hold;
  if (inputs.backup) {
    hold.emplace(dirBackupFile, *inputs.disk);
    RemoveLeftovers(dirBackupFile, BackupFolderOfArchive(inputs.archivePath), *inputs.disk);
  }

  // With backup on, every copy of the run is taken, and on the disk, before the first slot is
  // written.
  const ImportPlan plan = PlanImport(inputs, directory.File());
  const TakenCopies taken =
      inputs.backup ? TakeBackupCopies(inputs, directory.File(), plan) : TakenCopies{};
  const CopyRefusals& copies = taken.refused;

  for (const std::string& name : inputs.selectedNames) {
    const NamePlan& named = *plan.Find(name);
    Refusal refusal = inputs.backup ? named.refusal : Refusal::None;
    if (const auto copy = copies.find(name); refusal == Refusal::None && copy != copies.end()) {
      refusal = copy->second;
    }
    record.Count(refusal != Refusal::None ? RefusedOutcome(named, refusal)
                                          : Replace(inputs, directory, named));
    progress.SetPosition(record.ReplacedCount + record.ErrorCount);
  }
  if (taken.grownDirectory) {
    WriteGrownDirectory(inputs, directory, plan, *taken.grownDirectory);
    CountGrowth(plan, record);
  }
}

bool NamesBackupFolder(const ImportInputs& inputs) {
  platform::EntryStatus status;
  return inputs.backup &&
         (inputs.selectedNames.empty() ||
          (!inputs.disk->Status(BackupFolderOfArchive(inputs.archivePath), true, status) &&
           status.kind == platform::EntryKind::Folder));
}

}  // namespace sw::jobs
