// The directory an import that grows the archive writes, staged beside the archive's own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "jobs/ImportPlan.h"
#include "jobs/SetRecord.h"
#include "platform/Disk.h"

namespace sw::jobs {

// The directory an import that grows the archive writes, as a staged file beside the archive's
// directory (read from directory, which the run holds): every record as it is, but that each
// grown entry has its new slot, each moved one is preceded by a guard at its old slot and
// followed by one of no length, and the new entries follow the last. The archive's state with
// it goes into state.
std::unique_ptr<platform::StagedFile> StageGrownDirectory(platform::DiskFile& directory,
                                                          const ImportPlan& plan,
                                                          platform::Disk& disk,
                                                          ArchiveState& state);

// Where a new entry stands in the directory the run writes: its place, from 0.
struct NewEntryPlace {
  std::string name;
  std::uint64_t index = 0;
};
// The places of the plan's new entries in the directory the run would write (they follow the
// last record, each after a guard where the game would read it in one go with the one before).
std::vector<NewEntryPlace> NewEntryPlaces(platform::DiskFile& directory, const ImportPlan& plan);

}  // namespace sw::jobs
