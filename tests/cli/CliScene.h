// What the command-line tests share: the job scene, a folder's tree, and a run's document.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/cli/CliProgram.h"
#include "tests/jobs/JobScene.h"

namespace sw::cli::test {

namespace fs = std::filesystem;
using jobs::test::JobScene;
using jobs::test::Names;
using Strings = std::vector<std::string>;
using sw::test::Sep;

// Everything below folder: each file's bytes and each folder (as "<folder>"), by relative path.
// A set's record names which file its archive's data file is, and proves that in its last
// line: two scenes' records are the same but for those two lines.
inline std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string key = fs::relative(entry.path(), folder).string();
    std::string bytes = entry.is_directory() ? "<folder>" : sw::test::ReadBytes(entry.path());
    if (entry.path().filename() == jobs::SetRecordName) {
      for (const char* line : {"\nkennung ", "\nende "}) {
        const std::size_t at = bytes.find(line);
        if (at != std::string::npos) {
          bytes.erase(at + 1, bytes.find('\n', at + 1) - at);
        }
      }
    }
    tree[key] = bytes;
  }
  return tree;
}

// Standard output as the one JSON document it must be.
inline nlohmann::json Document(const ProgramRun& run) {
  return nlohmann::json::parse(run.out);
}

// The names of the "failed" list of a document, in order.
inline Strings FailedNames(const nlohmann::json& document) {
  Strings names;
  for (const auto& failure : document.at("failed")) {
    names.push_back(failure.at("name").get<std::string>());
  }
  return names;
}

}  // namespace sw::cli::test
