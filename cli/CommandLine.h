// What the command line asks for: a command to run, or a text to print and an exit status.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/Arguments.h"

namespace sw::cli {

// What the command line asks for: a command to run, or a text to print and an exit status
// (help and version on standard output with 0; a wrong command line on standard error with 2,
// and with --json its document on standard output as well).
struct ParsedCommandLine {
  std::optional<Arguments> arguments;
  std::string text;
  bool textIsError = false;
  int status = 0;
  std::optional<nlohmann::ordered_json> document;
};

// Parses argv with German help and German messages for every error of the parser.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace sw::cli
