// The files an import takes from its file and folder arguments.
#include "cli/FileArguments.h"

#include <algorithm>

#include "cli/CliTexts.h"
#include "cli/JsonText.h"
#include "cli/Outcome.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"

namespace sw::cli {

namespace {

// Adds the files of folder to files, and with recursive those of each folder below it.
void AddFolder(const std::string& folder, bool recursive, std::vector<std::string>& files) {
  const platform::PathRules& rules = platform::PathRules::Host();
  // A folder that cannot be read must not pass for an empty one.
  std::vector<platform::FolderEntry> entries;
  if (const platform::SystemError error = platform::HostDisk().List(folder, entries)) {
    throw BadInput(platform::FileError(platform::FileOp::List, folder, error).what());
  }
  for (const std::string& name : platform::ListFolderFiles(folder)) {
    files.push_back(rules.Join(folder, name));
  }
  if (!recursive) {
    return;
  }
  // Only folders themselves: a link to a folder above would lead round in a circle.
  std::vector<std::string> folders;
  for (const platform::FolderEntry& entry : entries) {
    if (entry.kind == platform::EntryKind::Folder && !entry.hidden && !entry.system) {
      folders.push_back(entry.name);
    }
  }
  std::sort(folders.begin(), folders.end(), platform::NameLessIgnoringCase);
  for (const std::string& name : folders) {
    AddFolder(rules.Join(folder, name), true, files);
  }
}

}  // namespace

jobs::NamedFiles CollectFiles(const std::vector<std::string>& arguments, bool recursive) {
  std::vector<std::string> files;
  for (const std::string& argument : arguments) {
    if (platform::FileExists(argument)) {
      files.push_back(argument);
      continue;
    }
    if (!platform::FolderExists(argument)) {
      throw BadInput(NoSuchFileOrFolder(argument));
    }
    AddFolder(argument, recursive, files);
  }
  return jobs::NameFiles(files);
}

nlohmann::ordered_json DroppedJson(const std::vector<jobs::LeftOutFile>& dropped) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const jobs::LeftOutFile& d : dropped) {
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    PutName(item, "name", d.name);
    PutName(item, "file", d.file);
    PutName(item, "usedFile", d.usedFile);
    list.push_back(item);
  }
  return list;
}

}  // namespace sw::cli
