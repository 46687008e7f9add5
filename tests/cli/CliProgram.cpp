// The command-line program found beside the tests and run with pipes for its output.
#include "tests/cli/CliProgram.h"

namespace sw::cli::test {

std::filesystem::path ProgramPath() {
#ifdef _WIN32
  // Beside this program wherever the build folder is on the system that runs it (under wine
  // it is not where the build put it).
  return (devtools::ThisProgram().parent_path() / SW_CLI_PROGRAM_RELATIVE).lexically_normal();
#else
  return SW_CLI_PROGRAM;
#endif
}

ProgramRun RunProgram(const std::vector<std::string>& args,
                      const std::filesystem::path& workingFolder) {
  devtools::ProgramStart start;
  start.program = ProgramPath();
  start.arguments = args;
  start.workingFolder = workingFolder;
  start.input = devtools::Stream::Nothing;
  start.output = devtools::Stream::Pipe;
  start.error = devtools::Stream::Pipe;
  return devtools::RunProgram(start);
}

}  // namespace sw::cli::test
