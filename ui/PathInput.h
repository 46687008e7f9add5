#pragma once

#include <filesystem>
#include <string>

namespace sw::ui {

// A path as typed into a path field, made absolute against startFolder (the folder the
// program was started in) when it is relative. Empty stays empty, so that it names no file.
std::string ResolveTypedPath(const std::string& typed, const std::filesystem::path& startFolder);

}  // namespace sw::ui
