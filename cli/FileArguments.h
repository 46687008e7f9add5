// The files an import takes from FILE|FOLDER arguments, and the ones left for another.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sw::cli {

// A file given twice under one entry name; only the last one given is imported.
struct DroppedFile {
  std::string name;
  std::string file;      // the one left out
  std::string usedFile;  // the one taken instead
};

// The files an import takes from FILE|FOLDER arguments, in the order given: each file as is,
// a folder as its files the way the window's file list shows them (no folders, no hidden or
// system files, sorted without regard to case). The entry name of a file is its file-name
// part; of several files with one name the last one given wins, in the place it was given.
struct NamedFiles {
  std::vector<std::string> names;
  std::vector<std::string> sources;  // the file of each name
  std::vector<DroppedFile> dropped;
};

// Raises BadInput when an argument is neither a file nor a folder, or a folder cannot be read.
// With recursive, a folder stands for its files and then, in the same way, for those of each
// folder below it (no hidden folders, no links), sorted alike: a mod's folder as it comes.
NamedFiles CollectFiles(const std::vector<std::string>& arguments, bool recursive = false);

// The files left out, for a document: name, file and the file used instead.
nlohmann::ordered_json DroppedJson(const std::vector<DroppedFile>& dropped);

}  // namespace sw::cli
