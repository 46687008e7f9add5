/*
 * Splits the captured output at each "\n"; a final line end adds no empty line.
 */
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

}  // namespace sw::cli::test
