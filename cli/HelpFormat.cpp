// The help's German layout on CLI11's formatter.
#include "cli/HelpFormat.h"

namespace sw::cli {

// The first argument of each label is the key under which CLI11 looks the word up and must stay in
// English; only the second is shown.
HelpFormat::HelpFormat() {
  label("Usage", "Aufruf");
  label("OPTIONS", "OPTIONEN");
  label("SUBCOMMAND", "BEFEHL");
  label("SUBCOMMANDS", "BEFEHLE");
  label("Positionals", "Angaben");
  label("REQUIRED", "(Pflicht)");
  label("TEXT", "TEXT");
  column_width(34);
}

// Hands the option back so that the call can wrap its definition. The set holds bare addresses and
// owns nothing.
CLI::Option* HelpFormat::Needed(CLI::Option* option) {
  needed_.insert(option);
  return option;
}

std::string HelpFormat::make_usage(const CLI::App* app, std::string name) const {
  std::string usage = CLI::Formatter::make_usage(app, std::move(name));
  // Trailing newlines come off so that the needed options join the same line; one is put back at
  // the end.
  while (!usage.empty() && usage.back() == '\n') {
    usage.pop_back();
  }
  // Positionals are skipped because the base class already puts them on the line through
  // make_option_usage.
  for (const CLI::Option* option : app->get_options(
           [this](const CLI::Option* o) { return o->nonpositional() && IsNeeded(o); })) {
    usage += " " + option->get_name() + " " + option->get_type_name();
  }
  return usage + "\n";
}

std::string HelpFormat::make_option_opts(const CLI::Option* option) const {
  std::string opts = CLI::Formatter::make_option_opts(option);
  return IsNeeded(option) ? opts + " " + get_label("REQUIRED") : opts;
}

std::string HelpFormat::make_option_usage(const CLI::Option* option) const {
  std::string usage = CLI::Formatter::make_option_usage(option);
  // The parser's own brackets mark every argument it does not require itself.
  if (IsNeeded(option) && usage.size() >= 2 && usage.front() == '[' && usage.back() == ']') {
    usage = usage.substr(1, usage.size() - 2);
  }
  return usage;
}

}  // namespace sw::cli
