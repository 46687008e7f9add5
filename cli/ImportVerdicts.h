// What an import would do with each file: replace its entry, or not and why.
#pragma once

#include <string>
#include <vector>

#include "jobs/ImportJob.h"

namespace sw::cli {

// What an import would do with one file: replace its entry, or not and why. A replacing
// verdict may carry a note (kind and reason), for a backup copy already there that stays.
struct Verdict {
  bool replaces = true;
  std::string kind;    // for scripts: noEntry, caseOnly, emptySlot, tooLarge, or a refusal
  std::string reason;  // German, for the user
};

// For each selected name of inputs, in order, what an import would do with it, judged on the
// archive, the backup folder and the files as they are now: the backup-set rules when backup
// is on (jobs::PlanImport), then an entry of that name (or one that differs only in case,
// named), a non-empty slot, and a file no larger than the largest slot. Writes nothing. File
// errors raise platform::FileError.
std::vector<Verdict> JudgeImport(const jobs::ImportInputs& inputs);

}  // namespace sw::cli
