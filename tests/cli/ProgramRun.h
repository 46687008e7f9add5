#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sw::cli::test {

// How a run of the real sektorwerk-cli program ended, and what it printed.
struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error

  // Standard output split into lines (without their line ends).
  std::vector<std::string> OutLines() const;
};

// Runs the program built beside the tests with args, in workingFolder (the test's own when
// empty), and waits for it. Its standard input is empty; standard output and error are files,
// never a terminal, read back as text (Windows line ends as "\n").
ProgramRun RunProgram(const std::vector<std::string>& args,
                      const std::filesystem::path& workingFolder = {});

// The program's file.
std::filesystem::path ProgramPath();

}  // namespace sw::cli::test
