// The import run: the plan, the backup copies, then each selected file written into its slot,
// the data file synced once, and what the set wrote confirmed in its record.
#include "jobs/ImportJob.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "archive/DirRecord.h"
#include "archive/EntryOperations.h"
#include "archive/HeldDataFile.h"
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

// What writing one name came to, and whether a slot of the data file took new bytes.
struct Written {
  NameOutcome outcome;
  bool wrote = false;
};

// Writes the selected file of plan into its entry, and tells what became of it; dataToWrite
// gives the data file right before it is written. With backup on, only where the directory
// still holds the records the plan found: their bytes are the ones the set keeps.
Written Replace(const ImportInputs& inputs, archive::HeldDirectory& directory, const NamePlan& plan,
                const std::function<platform::DiskFile&()>& dataToWrite) {
  // A moved or new entry's slot lies past every record's, and the directory the run writes at
  // its end, which points the entry there, takes the old one's place only while the old one is
  // as the plan read it (FinishWrites): no pass over the directory for it here.
  const bool ownSlot = plan.growth && !plan.growth->inPlace;
  std::vector<archive::MatchedRecord> records;
  if (!ownSlot) {
    records = archive::FindRecords(directory.File(), plan.name);
    if (inputs.backup && !SameRecords(records, plan.records)) {
      return {RefusedOutcome(plan, Refusal::RecordsChanged)};
    }
    if (records.empty()) {
      return {NoEntry(plan.name, plan.source, plan.other)};
    }
  }
  directory.ConfirmHeld();
  platform::DiskFile& data = dataToWrite();
  if (plan.growth) {
    archive::WriteSlot(data, std::uint64_t{plan.growth->start} * archive::SectorSize,
                       std::uint64_t{plan.growth->sectors} * archive::SectorSize, plan.source,
                       *inputs.disk);
    const bool added = plan.growth->added;
    return {added ? Added(plan.name, plan.source) : Replaced(plan.name, plan.source), true};
  }
  // With backup on the records are the ones planned for (above), so the plan's targets are.
  const archive::SlotWrites writes = archive::ReplaceRecords(
      data, inputs.backup ? plan.Targets() : records, plan.source, *inputs.disk);
  if (writes.took > 0) {
    return {Replaced(plan.name, plan.source), true};
  }
  if (writes.largestSlot == 0) {
    return {EmptySlot(plan.name, plan.source)};
  }
  return {TooLarge(plan.name, plan.source, writes.sourceBytes, writes.largestSlot)};
}

// What the plan and the copy step decided for a name before anything is written: the refusal
// that leaves it as it is, if any.
std::optional<NameOutcome> Decided(const ImportInputs& inputs, const NamePlan& plan,
                                   const CopyRefusals& copies) {
  if (plan.unwritable != Refusal::None) {
    return RefusedOutcome(plan, plan.unwritable);
  }
  if (!inputs.backup) {
    return std::nullopt;
  }
  if (plan.refusal != Refusal::None) {
    return RefusedOutcome(plan, plan.refusal);
  }
  if (const auto copy = copies.find(plan.name); copy != copies.end()) {
    return RefusedOutcome(plan, copy->second);
  }
  if (plan.tooLarge) {
    std::uint64_t room = 0;
    for (const archive::MatchedRecord& record : plan.Targets()) {
      room = std::max(room, record.slotBytes);
    }
    return TooLarge(plan.name, plan.source, plan.sourceBytes, room);
  }
  return std::nullopt;
}

// What the slots of each copy that the run wrote in place hold now, put into the record: from
// then on a restore tells the set's own bytes there from a change made since. Whether any copy
// was confirmed.
bool ConfirmWritten(platform::DiskFile& written, const ImportPlan& plan, SetRecord& record) {
  platform::FileStream data(written);
  bool confirmed = false;
  for (const NamePlan& name : plan.names) {
    if (!name.Writes() || (name.growth && !name.growth->inPlace)) {
      continue;
    }
    for (RecordedCopy& copy : record.copies) {
      if (copy.name != name.name || copy.written || copy.records.empty()) {
        continue;
      }
      const std::uint64_t start = std::uint64_t{copy.records.front().start} * archive::SectorSize;
      if (start + copy.length <= data.SizeAtOpen()) {
        data.Seek(start);
        copy.written = platform::HashBytes(data, copy.length);
        confirmed = true;
      }
    }
  }
  return confirmed;
}

// The end of a run that wrote: the data file synced once, with the record that says what the
// set's copies' slots hold now (it takes its name after the barrier; a crash before leaves the
// record that says they were being written, which a restore of the set's own archive takes as
// well), and the directory the run wrote put in place last, once the bytes it points at are on
// the disk: the directory is wholly the old or wholly the new one. Only while the directory the
// plan read is still as it was.
void FinishWrites(const ImportInputs& inputs, archive::HeldDirectory& directory,
                  platform::DiskFile& data, const ImportPlan& plan, TakenCopies& taken) {
  platform::Disk& disk = *inputs.disk;
  // The record that says what the slots hold is worth having, not worth failing the run for:
  // without it the set's record says they are being written, which a restore of the set's own
  // archive takes as well.
  // A run that wrote no copy's slots in place (only moved and new entries) has nothing to
  // confirm: the record on the disk says all there is.
  std::unique_ptr<platform::StagedFile> confirmed;
  if (taken.record && ConfirmWritten(data, plan, *taken.record)) {
    try {
      confirmed = StageSetRecord(plan.backupFolder, *taken.record, disk);
    } catch (const platform::FileError&) {
      confirmed.reset();
    }
  }
  std::vector<platform::DiskFile*> files = {&data};
  if (confirmed) {
    files.push_back(confirmed.get());
  }
  try {
    disk.SyncFiles(files);
  } catch (const platform::FileError& error) {
    if (!confirmed || error.Path() != confirmed->Path()) {
      throw;
    }
    confirmed.reset();
    platform::DiskFile* const dataAlone[] = {&data};
    disk.SyncFiles(dataAlone);
  }
  if (confirmed) {
    try {
      confirmed->CommitReplacing();
    } catch (const platform::FileError&) {
      // The record that stays says the slots are being written.
    }
  }
  if (!taken.grownDirectory) {
    return;
  }
  directory.ConfirmHeld();
  platform::FileStream held(directory.File());
  if (platform::HashBytes(held, held.SizeAtOpen()) != plan.now.dirHash) {
    // Rewritten in place where no lease could be had: the directory to write is not of it.
    throw platform::FileError(platform::FileOp::Lock, directory.Path(), platform::DiskError::InUse);
  }
  const std::string folder = platform::PathRules::Host().HoldingFolder(directory.Path().string());
  directory.Release();
  taken.grownDirectory->CommitReplacing();
  disk.SyncFolder(folder);
}

// Tells the record how many entries the run moved to the archive's end (or grew there) and by
// how many sectors the data file grew, new entries included, once the directory that points
// there is in place.
void CountGrowth(const ImportPlan& plan, const std::vector<NameOutcome>& written,
                 RunRecord& record) {
  std::uint64_t end = plan.dataLength;
  for (const NameOutcome& outcome : written) {
    const Growth& growth = *plan.Find(outcome.name)->growth;
    end = std::max(end, (std::uint64_t{growth.start} + growth.sectors) * archive::SectorSize);
    if (!growth.added) {
      ++record.GrownEntries;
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
  // Also without backup: no restore of the set runs meanwhile, and the hold of a run that was
  // ended by force goes with this one.
  const SetHold hold(dirBackupFile, *inputs.disk);
  if (inputs.backup) {
    RemoveLeftovers(dirBackupFile, BackupFolderOfArchive(inputs.archivePath), *inputs.disk);
  }

  // With backup on, every copy of the run is taken, and on the disk, before the first slot is
  // written.
  const ImportPlan plan = PlanImport(inputs, directory.File());
  TakenCopies taken =
      inputs.backup ? TakeBackupCopies(inputs, directory.File(), plan) : TakenCopies{};

  // Until the first byte goes into the data file, the run may end (the archive held by another
  // program, or read-only) leaving the set as it found it: what it added goes again. From the
  // first write on, the set holds what brings the archive back.
  archive::HeldDataFile data(inputs.archivePath, *inputs.disk);
  const std::function<platform::DiskFile&()> dataToWrite = [&]() -> platform::DiskFile& {
    if (data.Opened() == nullptr) {
      data.File();
      if (taken.additions) {
        taken.additions->Keep();
      }
    }
    return *data.Opened();
  };
  // A grown or new name counts once the directory that points at its new slot is in place.
  std::vector<NameOutcome> grown;
  for (const std::string& name : inputs.selectedNames) {
    const NamePlan& named = *plan.Find(name);
    std::optional<NameOutcome> outcome = Decided(inputs, named, taken.refused);
    if (!outcome) {
      Written written = Replace(inputs, directory, named, dataToWrite);
      if (written.wrote && named.growth) {
        grown.push_back(std::move(written.outcome));
      } else {
        outcome = std::move(written.outcome);
      }
    }
    if (outcome) {
      record.Count(std::move(*outcome));
    }
    progress.SetPosition(record.Handled() + static_cast<int>(grown.size()));
  }
  if (platform::DiskFile* const written = data.Opened()) {
    FinishWrites(inputs, directory, *written, plan, taken);
  }
  CountGrowth(plan, grown, record);
  for (NameOutcome& outcome : grown) {
    record.Count(std::move(outcome));
  }
}

bool NamesBackupFolder(const ImportInputs& inputs, const RunRecord& record) {
  platform::EntryStatus status;
  return inputs.backup &&
         (inputs.selectedNames.empty() ||
          (record.ReplacedCount > 0 &&
           !inputs.disk->Status(BackupFolderOfArchive(inputs.archivePath), true, status) &&
           status.kind == platform::EntryKind::Folder));
}

}  // namespace sw::jobs
