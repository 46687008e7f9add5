// Typed paths made absolute against the start folder, and the path fields' browse buttons.
#include "ui/PathInput.h"

#include "jobs/ArchivePath.h"
#include "jobs/SetProof.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"
#include "platform/PathText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/OpenDialog.h"
#include "ui/WindowTexts.h"

namespace sw::ui {

std::string ResolveTypedPath(const std::string& typed, const std::filesystem::path& startFolder) {
  const platform::PathRules& rules = platform::PathRules::Host();
  const bool windows = &rules == &platform::PathRules::Windows();
  const bool drive = windows && typed.size() >= 2 && typed[1] == ':';
  const bool fromRoot = !typed.empty() && rules.IsSeparator(typed[0]);
  // Joined as text: the field holds the program's 8-bit text, which path::string() would turn
  // into UTF-8 on Windows. A path with a drive (also "C:gta3.img") or a network path stays as
  // typed; one from the root ("\Spiele\gta3.img") is on the start folder's drive.
  if (typed.empty() || drive || (fromRoot && (!windows || rules.IsSeparator(typed[1])))) {
    return typed;
  }
  const std::string start = platform::PathText(startFolder);
  if (fromRoot) {
    return start.size() >= 2 && start[1] == ':' ? start.substr(0, 2) + typed : typed;
  }
  return rules.Join(start, typed);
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
