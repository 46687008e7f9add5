// The JSON documents of the commands, each with every key it has whatever happened.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/Arguments.h"

namespace sw::cli {

// The document of the command line's command with every key it has, in its order: the
// arguments as given (null where none was), and every other value as a run that did nothing
// leaves it (counts 0, lists empty, no folder, no error). Each command starts from it, so that a
// script finds the same keys whether the command ran, an error ended it or it was refused.
nlohmann::ordered_json BlankDocument(const Arguments& arguments);

// A refused command line, as the document: the blank one of its command with the message as its
// "error"; only "command" (null) and "error" when no command was recognized.
nlohmann::ordered_json RefusalDocument(const std::optional<Arguments>& arguments,
                                       std::string_view message);

}  // namespace sw::cli
