// Where each selected file of an import is read from.
#include "jobs/ImportInputs.h"

#include "platform/PathRules.h"

namespace sw::jobs {

std::string SourcePath(const ImportInputs& inputs, std::size_t index) {
  if (index < inputs.sourcePaths.size()) {
    return inputs.sourcePaths[index];
  }
  return platform::PathRules::Host().Join(inputs.listFolder, inputs.selectedNames.at(index));
}

}  // namespace sw::jobs
