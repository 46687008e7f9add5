// What a command tells when it has ended, its exit statuses, and the refusal of bad input.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sw::cli {

// Exit statuses: every named file done, some failed, the run ended through an error or the
// command line was wrong.
inline constexpr int ExitDone = 0;
inline constexpr int ExitSomeFailed = 1;
inline constexpr int ExitError = 2;

// What a command tells when it has ended: its lines for the text form, its document for
// --json, and the exit status. Both forms are filled; the program prints one of them.
struct Outcome {
  int status = ExitDone;
  std::vector<std::string> lines;
  std::vector<std::string> notes;  // to standard error, in the text form only
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
};

// Arguments that cannot be run: the German message goes to standard error, the exit status is
// ExitError and nothing has been written.
class BadInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace sw::cli
