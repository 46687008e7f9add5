// Typed paths made absolute against the start folder, and the path fields' browse buttons.
#include "ui/PathInput.h"

#include "jobs/ArchivePath.h"
#include "jobs/SetProof.h"
#include "platform/FileSystem.h"
#include "platform/gui/Controls.h"
#include "platform/gui/OpenDialog.h"
#include "ui/WindowTexts.h"

namespace sw::ui {

std::string ResolveTypedPath(const std::string& typed, const std::filesystem::path& startFolder) {
  const std::filesystem::path path(typed);
  if (typed.empty() || path.is_absolute()) {
    return typed;
  }
  return (startFolder / path).string();
}

std::string ArchiveFieldProblem(const std::string& typed, const std::string& resolved) {
  if (!resolved.empty() && platform::FolderExists(resolved)) {
    return jobs::ArchiveFolderGivenMessage(typed);
  }
  if (!platform::FileExists(resolved)) {
    return NotFoundMessage(typed);
  }
  return jobs::WrongArchiveFileMessage(resolved, typed);
}

std::string SetFieldProblem(const std::string& typed, const std::string& resolved) {
  if (!resolved.empty() && platform::FolderExists(resolved)) {
    return SetFolderGivenMessage(typed);
  }
  if (!platform::FileExists(resolved)) {
    return NotFoundMessage(typed);
  }
  return jobs::WrongSetFileMessage(resolved, typed);
}

bool BrowseInto(platform::TOpenDialog& dialog, platform::TEdit& field) {
  if (!dialog.Execute()) {
    return false;
  }
  field.SetText(dialog.FileName());
  return true;
}

}  // namespace sw::ui
