// A drop's paths read as files, folders and what they pick.
#include "ui/FileDrop.h"

#include <algorithm>

#include "jobs/ImportInputs.h"
#include "platform/Disk.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"

namespace sw::ui {
namespace {

// An empty listing must not pass for a folder that could not be read.
bool Readable(const std::string& folder) {
  std::vector<platform::FolderEntry> entries;
  return !platform::HostDisk().List(folder, entries);
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Files of one folder, each of them on its list: their names; nothing otherwise.
std::vector<std::string> NamesShownTogether(const std::vector<std::string>& files,
                                            const std::string& folder) {
  const platform::PathRules& rules = platform::PathRules::Host();
  const std::vector<std::string> shown = platform::ListFolderFiles(folder);
  std::vector<std::string> names;
  for (const std::string& file : files) {
    std::string name = rules.FileNamePart(file);
    if (rules.FolderPart(file) != folder || !Holds(shown, name)) {
      return {};
    }
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

FileDrop ReadDrop(const std::vector<std::string>& paths) {
  const platform::PathRules& rules = platform::PathRules::Host();
  std::vector<std::string> givenFiles;
  std::vector<std::string> givenFolders;
  // In the order dropped, each folder standing for its files.
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    if (platform::FileExists(path)) {
      givenFiles.push_back(path);
      files.push_back(path);
    } else if (platform::FolderExists(path) && Readable(path)) {
      givenFolders.push_back(path);
      for (const std::string& name : platform::ListFolderFiles(path)) {
        files.push_back(rules.Join(path, name));
      }
    }
  }

  FileDrop drop;
  if (givenFolders.size() == 1 && givenFiles.empty()) {
    drop.kind = FileDrop::Kind::Folder;
    drop.folder = givenFolders.front();
    return drop;
  }
  if (givenFolders.empty() && !givenFiles.empty()) {
    const std::string folder = rules.FolderPart(givenFiles.front());
    if (std::vector<std::string> names = NamesShownTogether(givenFiles, folder); !names.empty()) {
      drop.kind = FileDrop::Kind::Files;
      drop.folder = folder;
      drop.names = std::move(names);
      return drop;
    }
  }
  jobs::NamedFiles named = jobs::NameFiles(files);
  if (named.sources.empty()) {
    return drop;
  }
  drop.kind = FileDrop::Kind::Gathered;
  for (const std::string& file : named.sources) {
    if (std::string folder = rules.FolderPart(file); !Holds(drop.folders, folder)) {
      drop.folders.push_back(std::move(folder));
    }
  }
  drop.files = std::move(named.sources);
  return drop;
}

}  // namespace sw::ui
