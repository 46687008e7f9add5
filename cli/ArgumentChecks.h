// Checks of the command line's arguments that look at the disk before anything runs.
#pragma once

#include <string>

namespace sw::cli {

// Raises BadInput unless path names an existing regular file (through a link, as the jobs
// open it) whose name is a data file's (".img"), not its directory file's.
void RequireArchive(const std::string& path);

}  // namespace sw::cli
