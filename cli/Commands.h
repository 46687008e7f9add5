// The five commands of sektorwerk-cli, each from its arguments to its outcome.
#pragma once

#include <functional>
#include <string_view>

#include "cli/Arguments.h"
#include "cli/Outcome.h"
#include "cli/TerminalProgress.h"
#include "platform/Disk.h"

namespace sw::cli {

// The five commands. Each checks its arguments first and raises BadInput before it writes
// anything; once it runs, every outcome, an error that ends the run included, is its Outcome
// (the list's is its output, below).
Outcome ImportCommand(const Arguments& arguments, TerminalProgress& progress);
Outcome RestoreCommand(const Arguments& arguments, TerminalProgress& progress);
// Without files, the check reads the archive as the game does and reports what it would trip
// over (GameCheckCommand).
Outcome CheckCommand(const Arguments& arguments);
Outcome GameCheckCommand(const Arguments& arguments);
// The extraction works on the disk given: the host's, or one a test stacks on it.
Outcome ExtractCommand(const Arguments& arguments, TerminalProgress& progress,
                       platform::Disk& disk = platform::HostDisk());

// Where a command that writes as it goes puts its text (standard output, in the program).
using TextOutput = std::function<void(std::string_view text)>;

// The list writes its lines, or its document, to out as it reads the directory, in pieces of
// whole lines, so that its memory does not grow with the directory; it returns the exit
// status. Its arguments are checked first, as above.
int ListCommand(const Arguments& arguments, const TextOutput& out);

}  // namespace sw::cli
