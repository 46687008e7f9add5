// What a drop of files and folders on the main window's file list picks.
#pragma once

#include <string>
#include <vector>

namespace sw::ui {

// What a drop of files and folders on the file list picks, as the user would pick it in the
// window.
struct FileDrop {
  enum class Kind {
    Nothing,   // no file that exists and no folder that can be read: nothing changes
    Folder,    // one folder alone: the folder trio goes there
    Files,     // files of one folder that its list shows: the trio goes there, they are selected
    Gathered,  // anything else: the files, listed by name and selected, each read from its path
  };
  Kind kind = Kind::Nothing;
  std::string folder;                // Folder, Files: where the trio goes
  std::vector<std::string> names;    // Files: the names to select
  std::vector<std::string> files;    // Gathered: each name once, as jobs::NameFiles takes them
  std::vector<std::string> folders;  // Gathered: the folders those files are in, in order met
};

// What the paths of a drop pick on the host's disk. A path that names neither a file nor a
// folder that can be read is passed over. Gathered, a folder stands for its files as the file
// list shows them and a file for itself, in the order dropped; of two files with one name the
// later one is taken.
FileDrop ReadDrop(const std::vector<std::string>& paths);

}  // namespace sw::ui
