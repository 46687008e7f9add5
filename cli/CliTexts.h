// The command-line program's own German texts: bad input, notes and report lines.
#pragma once

#include <cstdint>
#include <string>

namespace sw::cli {

// The command-line program's own German texts: bad input, notes and report lines. The summary
// texts of a run are the windows' (jobs/RunRecord.h).

std::string NoSuchFileOrFolder(const std::string& path);
std::string ArchiveNotFound(const std::string& path);
std::string SetNotFound(const std::string& path);
std::string NotABackupFolder(const std::string& path);
std::string TargetIsNoFolder(const std::string& path);
std::string NoArchiveNamed();
std::string NoSetNamed();
// After a restore that left entries changed since the import as they are.
std::string OverwriteChangedHint();
std::string NoFilesNamed();
std::string GrowNeedsBackup();
std::string AddNeedsBackup();
std::string NoNamesNamed();
std::string NoTargetFolder();
std::string NoCommand();
std::string UnknownCommand(const std::string& word);
std::string UnknownArgument(const std::string& word);
std::string TooManyArguments(const std::string& word);
std::string OptionValueWrong(const std::string& option);
std::string CommandLineWrong();
// The line after every bad-input message.
std::string HelpHint();

// A file left out because a later one has the same name.
std::string DroppedNote(const std::string& file, const std::string& usedFile);

// A record's name as read, quoted, with control characters shown as \xHH so that a name
// cannot move the terminal's cursor; the other bytes as they are.
std::string PrintableName(const std::string& name);

// check
// The note, when there is one, follows in brackets.
std::string WouldReplaceLine(const std::string& name, const std::string& note);
std::string WouldNotReplaceLine(const std::string& name, const std::string& reason);
// The folder the files of the lines after it come from.
std::string FromFolderLine(const std::string& folder);
// A file that would become a new entry, and where.
std::string WouldAddLine(const std::string& name, const std::string& where);
std::string CheckSummary(std::size_t replacing, std::size_t total);
// check without files: what the game trips over, a line each, and the summary.
std::string GameTripLine(std::uint64_t index, const std::string& name, const std::string& what);
std::string GameCheckSummary(std::uint64_t trips);

}  // namespace sw::cli
