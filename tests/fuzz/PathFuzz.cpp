// Arbitrary text against the path rules of both sets, the backup set's names and the name rules
// of the directory: the pieces of a path put it back together, a backup set's two handles lead
// to the same folder, and a name cut for matching or as a backup copy's name is a part of the
// name it came from.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "archive/DirRecord.h"
#include "jobs/BackupSet.h"
#include "platform/PathRules.h"

namespace {

using sw::platform::PathRules;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

void CheckPathRules(const PathRules& rules, std::string_view folderEnds, const std::string& path) {
  const auto isFolderEnd = [&](char c) { return folderEnds.find(c) != std::string_view::npos; };
  const std::string name = rules.FileNamePart(path);
  const std::string folder = rules.FolderPart(path);
  const std::size_t last = path.find_last_of(folderEnds);

  Check(EndsWith(path, name), "the file-name part is not the path's end");
  Check(name.find_first_of(folderEnds) == std::string::npos, "the file-name part has a separator");
  Check(StartsWith(path, folder), "the folder part is not the path's beginning");
  if (last == std::string::npos) {
    Check(folder.empty() && name == path, "a path without separator is not a bare name");
  } else if (folder.size() + name.size() == path.size()) {
    // The separator stayed: a root, a drive ("D:") or a doubled separator.
    Check(!folder.empty() && isFolderEnd(folder.back()), "a kept separator is missing");
  } else {
    Check(folder.size() + 1 + name.size() == path.size(), "folder and name do not cover the path");
    Check(rules.IsSeparator(path[folder.size()]), "only a separator itself may be dropped");
    Check(!folder.empty() && !isFolderEnd(folder.back()),
          "a separator was dropped after a root or another separator");
  }
  if (last != std::string::npos && path[last] == rules.Separator()) {
    Check(rules.Join(folder, name) == path, "folder and name do not join to the path");
  }

  // A plain name joined to any folder is that path's file-name part, and the folder comes back.
  const bool plain = rules.IsPlainFileName(name);
  Check(plain == (!name.empty() && name != "." && name != ".." &&
                  name.find('\0') == std::string::npos && name.find('/') == std::string::npos),
        "IsPlainFileName disagrees with the rule");
  if (plain) {
    const std::string joined = rules.Join(path, name);
    Check(rules.FileNamePart(joined) == name, "a joined name is not the file-name part");
    if (!path.empty() && !isFolderEnd(path.back())) {
      Check(rules.FolderPart(joined) == path, "a joined folder is not the folder part");
    }
  }

  // The backup set: the folder beside the archive, found again from the directory backup file.
  const std::string base = sw::jobs::BaseName(path, rules);
  const std::string backupFolder = sw::jobs::BackupFolderOfArchive(path, rules);
  const std::string dirBackup = sw::jobs::DirBackupFileOfArchive(path);
  Check(base == sw::platform::DropLast(name, 4), "the base name is not the name less four");
  Check(rules.FileNamePart(backupFolder) == base + "_img", "the backup folder's name is wrong");
  if (folder.empty() || !isFolderEnd(folder.back()) || rules.IsSeparator(folder.back())) {
    Check(rules.FolderPart(backupFolder) == folder, "the backup folder is not beside the archive");
  }
  Check(dirBackup == sw::platform::DropLast(path, 4) + ".dirbak", "the .dirbak path is wrong");
  if (name.size() >= 4) {
    Check(sw::jobs::BackupFolderOfDirBackup(dirBackup, rules) == backupFolder,
          "the restore finds another backup folder than the import wrote");
  }
}

void CheckNameRules(const std::string& text) {
  const std::string_view matched = sw::archive::NameAsMatched(text);
  Check(text.find(matched) != std::string::npos, "the name as matched is not part of the name");
  const auto blank = [](char c) { return static_cast<unsigned char>(c) - 1U < 32U; };
  Check(matched.empty() || (!blank(matched.front()) && !blank(matched.back())),
        "the name as matched keeps a blank or control character at an end");
  const std::string target = sw::archive::TargetName(text);
  Check(StartsWith(text, target), "the target name is not the name's beginning");
  Check(target.empty() || (target.back() != ' ' && target.back() != '.'),
        "the target name ends in a blank or a full stop");
  Check(text.substr(target.size()).find_first_not_of(" .") == std::string::npos,
        "the target name dropped more than blanks and full stops");
  Check(sw::archive::DirFilePath(text) == sw::platform::DropLast(text, 4) + ".dir",
        "the directory path is wrong");
}

}  // namespace

// With SEKTORWERK_FUZZ_SEEDS set to a corpus folder, paths of every shape the rules know are
// written there first.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  const char* corpus = std::getenv("SEKTORWERK_FUZZ_SEEDS");
  if (corpus == nullptr) {
    return 0;
  }
  const char* seeds[] = {"D:\\game\\models\\gta3.img",
                         "D:\\gta3.img",
                         "D:gta3.img",
                         "\\\\server\\share\\gta3.dirbak",
                         "/home/u/gta3.img",
                         "/gta3.img",
                         "a//b.img",
                         "x.img",
                         "ab",
                         "C:\\a/b\\..",
                         "mods/car.txd",
                         "C:/game/gta3.img",
                         "\x01 gta3.img. "};
  int n = 0;
  for (const char* seed : seeds) {
    std::ofstream(std::string(corpus) + "/seed-" + std::to_string(n++), std::ios::binary) << seed;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(input), size);
  CheckPathRules(PathRules::Windows(), "\\/:", text);
  CheckPathRules(PathRules::Posix(), "/", text);
  CheckNameRules(text);
  for (const std::size_t count : {0U, 1U, 4U, 7U, 1000U}) {
    const std::string dropped = sw::platform::DropLast(text, count);
    Check(StartsWith(text, dropped) &&
              dropped.size() == (text.size() > count ? text.size() - count : 0U),
          "DropLast dropped the wrong amount");
  }
  return 0;
}
