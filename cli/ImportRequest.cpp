// The archive and the files that import and check take from their arguments.
#include "cli/ImportRequest.h"

#include "cli/ArgumentChecks.h"
#include "cli/CliTexts.h"

namespace sw::cli {

ImportRequest TakeImportRequest(const Arguments& arguments, Outcome& outcome) {
  RequireArchive(arguments.archive);
  // The checks that need only the arguments come first; CollectFiles, which reads folders, runs
  // once they have passed.
  if (arguments.items.empty()) {
    throw BadInput(NoFilesNamed());
  }
  // Importing without a backup is allowed on its own, but not together with grow or, below, with
  // add.
  if (arguments.grow && arguments.noBackup) {
    throw BadInput(GrowNeedsBackup());
  }
  if (arguments.add && arguments.noBackup) {
    throw BadInput(AddNeedsBackup());
  }
  jobs::NamedFiles files = CollectFiles(arguments.items, arguments.recursive);
  // The notes are written while files.leftOut is still filled; the return statement moves it into
  // the request.
  for (const jobs::LeftOutFile& d : files.leftOut) {
    outcome.notes.push_back(DroppedNote(d.file, d.usedFile));
  }
  jobs::ImportInputs inputs{
      arguments.archive, !arguments.noBackup, {}, std::move(files.names), std::move(files.sources)};
  inputs.grow = arguments.grow;
  inputs.add = arguments.add;
  return {std::move(inputs), std::move(files.leftOut)};
}

}  // namespace sw::cli
