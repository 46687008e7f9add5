// The five commands of sektorwerk-cli, each from its arguments to its outcome.
#pragma once

#include "cli/Arguments.h"
#include "cli/Outcome.h"
#include "cli/TerminalProgress.h"
#include "platform/Disk.h"

namespace sw::cli {

// The five commands. Each checks its arguments first and raises BadInput before it writes
// anything; once it runs, every outcome, an error that ends the run included, is its Outcome.
Outcome ImportCommand(const Arguments& arguments, TerminalProgress& progress);
Outcome RestoreCommand(const Arguments& arguments, TerminalProgress& progress);
Outcome ListCommand(const Arguments& arguments);
Outcome CheckCommand(const Arguments& arguments);
// The extraction works on the disk given: the host's, or one a test stacks on it.
Outcome ExtractCommand(const Arguments& arguments, TerminalProgress& progress,
                       platform::Disk& disk = platform::HostDisk());

}  // namespace sw::cli
