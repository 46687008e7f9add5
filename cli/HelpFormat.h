// The help's layout, in German, with what a command needs shown as needed.
#pragma once

#include <set>
#include <string>

#include <CLI/CLI.hpp>

namespace sw::cli {

// The help's layout, in German, with what a command needs shown as needed: such an argument
// without the brackets of an optional one on the usage line, such an option named there too,
// and both marked "(Pflicht)" in their lists. The parser itself takes every argument as optional,
// so that each command tells what is missing in words of its own.
class HelpFormat : public CLI::Formatter {
 public:
  HelpFormat();

  // Marks an argument or an option as one its command needs.
  CLI::Option* Needed(CLI::Option* option);

  std::string make_usage(const CLI::App* app, std::string name) const override;
  std::string make_option_opts(const CLI::Option* option) const override;
  std::string make_option_usage(const CLI::Option* option) const override;

 private:
  bool IsNeeded(const CLI::Option* option) const { return needed_.count(option) != 0; }

  std::set<const CLI::Option*> needed_;
};

}  // namespace sw::cli
