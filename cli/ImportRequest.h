// What import and check take from their arguments, checked before anything runs.
#pragma once

#include <vector>

#include "cli/Arguments.h"
#include "cli/FileArguments.h"
#include "cli/Outcome.h"
#include "jobs/ImportJob.h"

namespace sw::cli {

// What import and check take from their arguments: the archive and the files to import, both
// checked (BadInput otherwise), with the backup choice; each file left out for another of its
// name is noted in outcome.
struct ImportRequest {
  jobs::ImportInputs inputs;
  std::vector<jobs::LeftOutFile> dropped;
};

ImportRequest TakeImportRequest(const Arguments& arguments, Outcome& outcome);

}  // namespace sw::cli
