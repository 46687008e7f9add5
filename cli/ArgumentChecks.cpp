// The checks of an archive argument against the disk, each refusal with its message.
#include "cli/ArgumentChecks.h"

#include "cli/CliTexts.h"
#include "cli/Outcome.h"
#include "jobs/ArchivePath.h"
#include "platform/FileSystem.h"

namespace sw::cli {

void RequireArchive(const std::string& path) {
  if (path.empty()) {
    throw BadInput(NoArchiveNamed());
  }
  if (platform::FolderExists(path)) {
    throw BadInput(ArchiveIsFolder(path));
  }
  if (!platform::FileExists(path)) {
    throw BadInput(ArchiveNotFound(path));
  }
  if (jobs::NamesDirectoryFile(path)) {
    throw BadInput(jobs::DirectoryFileGivenMessage(path));
  }
}

}  // namespace sw::cli
