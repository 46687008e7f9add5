#pragma once

#include <optional>
#include <string>

#include "cli/Arguments.h"

namespace sw::cli {

// What the command line asks for: a command to run, or a text to print and an exit status
// (help and version on standard output with 0; a wrong command line on standard error with 2).
struct ParsedCommandLine {
  std::optional<Arguments> arguments;
  std::string text;
  bool textIsError = false;
  int status = 0;
};

// Parses argv with German help and German messages for every error of the parser.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace sw::cli
