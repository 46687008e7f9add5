// What both windows do with their path fields: a typed path resolved, a browsed file taken.
#pragma once

#include <filesystem>
#include <string>

namespace sw::platform {
class TEdit;
class TOpenDialog;
}  // namespace sw::platform

namespace sw::ui {

// A path as typed into a path field, made absolute against startFolder (the folder the
// program was started in) when it is relative. Empty stays empty, so that it names no file.
std::string ResolveTypedPath(const std::string& typed, const std::filesystem::path& startFolder);

// What the user is told when the path in an archive field (as typed, and resolved) names no
// archive's data file: a folder, nothing, the directory file or a file that is no ".img";
// empty when it names one.
std::string ArchiveFieldProblem(const std::string& typed, const std::string& resolved);
// The same for the field of a set's directory backup file: a folder, or nothing.
std::string SetFieldProblem(const std::string& typed, const std::string& resolved);

// The browse buttons beside the path fields: shows dialog and, when the user confirms a file,
// puts its full path into field. Whether a file was confirmed.
bool BrowseInto(platform::TOpenDialog& dialog, platform::TEdit& field);

}  // namespace sw::ui
