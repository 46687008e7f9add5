// The command line as parsed, before any of it is checked against the disk.
#pragma once

#include <string>
#include <vector>

namespace sw::cli {

enum class CommandKind { Import, Restore, List, Check, Extract };

// A command line as parsed, before any of it is checked against the disk.
struct Arguments {
  CommandKind kind = CommandKind::List;
  bool json = false;
  bool noBackup = false;           // import, check
  bool grow = false;               // import, check: files larger than their slots to the end
  bool add = false;                // import, check: files without an entry as new entries
  bool recursive = false;          // import, check: a folder's folders below it too
  bool overwriteChanged = false;   // restore: also over entries changed since the import
  std::string archive;             // the .img; for restore optional (empty: the one beside the set)
  std::string set;                 // restore: the .dirbak or the backup folder
  std::vector<std::string> items;  // import, check: files and folders; extract: entry names
  std::string targetFolder;        // extract: --to
};

}  // namespace sw::cli
