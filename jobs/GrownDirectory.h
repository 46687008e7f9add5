// The directory an import that grows the archive writes, staged beside the archive's own.
#pragma once

#include <memory>

#include "jobs/ImportPlan.h"
#include "jobs/SetRecord.h"
#include "platform/Disk.h"

namespace sw::jobs {

// The directory an import that grows the archive writes, as a staged file beside the archive's
// directory (read from directory, which the run holds): every record as it is, but that each
// grown entry has its new slot, and each moved one is preceded by a guard at its old slot and
// followed by one of no length. The archive's state with it goes into state.
std::unique_ptr<platform::StagedFile> StageGrownDirectory(platform::DiskFile& directory,
                                                          const ImportPlan& plan,
                                                          platform::Disk& disk,
                                                          ArchiveState& state);

}  // namespace sw::jobs
