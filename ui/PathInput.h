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

// The browse buttons beside the path fields: shows dialog and, when the user confirms a file,
// puts its full path into field. Whether a file was confirmed.
bool BrowseInto(platform::TOpenDialog& dialog, platform::TEdit& field);

}  // namespace sw::ui
