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
    throw BadInput(jobs::ArchiveFolderGivenMessage(path));
  }
  if (!platform::FileExists(path)) {
    throw BadInput(ArchiveNotFound(path));
  }
  if (const std::string wrong = jobs::WrongArchiveFileMessage(path, path); !wrong.empty()) {
    throw BadInput(wrong);
  }
}

}  // namespace sw::cli
