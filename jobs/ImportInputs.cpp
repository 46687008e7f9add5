// Where each selected file of an import is read from.
#include "jobs/ImportInputs.h"

#include <unordered_map>

#include "platform/PathRules.h"

namespace sw::jobs {

std::string SourcePath(const ImportInputs& inputs, std::size_t index) {
  if (index < inputs.sourcePaths.size()) {
    return inputs.sourcePaths[index];
  }
  return platform::PathRules::Host().Join(inputs.listFolder, inputs.selectedNames.at(index));
}

NamedFiles NameFiles(const std::vector<std::string>& files) {
  const platform::PathRules& rules = platform::PathRules::Host();
  // The last file of each name, and where it stands.
  std::unordered_map<std::string, std::size_t> last;
  for (std::size_t i = 0; i < files.size(); ++i) {
    last[rules.FileNamePart(files[i])] = i;
  }
  NamedFiles taken;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string name = rules.FileNamePart(files[i]);
    const std::size_t winner = last[name];
    if (winner != i) {
      taken.leftOut.push_back({std::move(name), files[i], files[winner]});
      continue;
    }
    taken.names.push_back(std::move(name));
    taken.sources.push_back(files[i]);
  }
  return taken;
}

}  // namespace sw::jobs
