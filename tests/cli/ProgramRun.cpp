#include "tests/cli/ProgramRun.h"

#include <sstream>

namespace sw::cli::test {

std::vector<std::string> ProgramRun::OutLines() const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::filesystem::path ProgramPath() {
  return SW_CLI_PROGRAM;
}

}  // namespace sw::cli::test
