// sektorwerk-cli: the import and restore jobs, and reports on an archive, from a terminal.
#include <exception>
#include <string>
#include <string_view>

#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Documents.h"
#include "platform/Terminal.h"

namespace {

using namespace sw::cli;
using sw::platform::StandardStream;
using sw::platform::WriteText;

Outcome RunCommand(const Arguments& arguments) {
  TerminalProgress progress(sw::platform::IsTerminal(StandardStream::Error),
                            [](std::string_view text) { WriteText(StandardStream::Error, text); });
  switch (arguments.kind) {
    case CommandKind::Import:
      return ImportCommand(arguments, progress);
    case CommandKind::Restore:
      return RestoreCommand(arguments, progress);
    case CommandKind::List:
      break;  // written as it goes, by Run
    case CommandKind::Check:
      return CheckCommand(arguments);
    case CommandKind::Extract:
      return ExtractCommand(arguments, progress);
  }
  return {};
}

void Print(const Outcome& outcome, bool json) {
  if (json) {
    WriteText(StandardStream::Output, outcome.document.dump(2) + "\n");
    return;
  }
  std::string notes;
  for (const std::string& note : outcome.notes) {
    notes += note + "\n";
  }
  WriteText(StandardStream::Error, notes);
  std::string lines;
  for (const std::string& line : outcome.lines) {
    lines += line + "\n";
  }
  WriteText(StandardStream::Output, lines);
}

int Run(int argc, char** argv) {
  const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
  if (!parsed.arguments) {
    WriteText(parsed.textIsError ? StandardStream::Error : StandardStream::Output, parsed.text);
    if (parsed.document) {
      WriteText(StandardStream::Output, parsed.document->dump(2) + "\n");
    }
    return parsed.status;
  }
  const Arguments& arguments = *parsed.arguments;
  try {
    if (arguments.kind == CommandKind::List) {
      return ListCommand(arguments,
                         [](std::string_view text) { WriteText(StandardStream::Output, text); });
    }
    const Outcome outcome = RunCommand(arguments);
    Print(outcome, arguments.json);
    return outcome.status;
  } catch (const BadInput& e) {
    WriteText(StandardStream::Error, std::string(e.what()) + "\n" + HelpHint() + "\n");
    if (arguments.json) {
      WriteText(StandardStream::Output, RefusalDocument(arguments, e.what()).dump(2) + "\n");
    }
  }
  return ExitError;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    WriteText(StandardStream::Error, std::string(e.what()) + "\n");
  } catch (...) {
    WriteText(StandardStream::Error, "Unerwarteter Fehler\n");
  }
  return ExitError;
}
