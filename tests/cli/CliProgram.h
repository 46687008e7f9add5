// The sektorwerk-cli program built beside the tests, run as a whole process.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "devtools/ProgramRun.h"

namespace sw::cli::test {

using devtools::ProgramRun;

// Runs the program with args in workingFolder (the test's own when empty) and waits for it.
// Its standard input is empty; its standard output and error are pipes, never a terminal.
ProgramRun RunProgram(const std::vector<std::string>& args,
                      const std::filesystem::path& workingFolder = {});

// The program's file.
std::filesystem::path ProgramPath();

}  // namespace sw::cli::test
