// The files an import takes from FILE|FOLDER arguments, and the ones left for another.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "jobs/ImportInputs.h"

namespace sw::cli {

// The files an import takes from FILE|FOLDER arguments, in the order given, named as
// jobs::NameFiles names them: each file as is, a folder as its files the way the window's file
// list shows them (no folders, no hidden or system files, sorted without regard to case).
// Raises BadInput when an argument is neither a file nor a folder, or a folder cannot be read.
// With recursive, a folder stands for its files and then, in the same way, for those of each
// folder below it (no hidden folders, no links), sorted alike: a mod's folder as it comes.
jobs::NamedFiles CollectFiles(const std::vector<std::string>& arguments, bool recursive = false);

// The files left out, for a document: name, file and the file used instead.
nlohmann::ordered_json DroppedJson(const std::vector<jobs::LeftOutFile>& dropped);

}  // namespace sw::cli
