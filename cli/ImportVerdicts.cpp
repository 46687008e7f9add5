#include "cli/ImportVerdicts.h"

#include "archive/DirRecord.h"
#include "jobs/ImportPlan.h"
#include "platform/FileStream.h"

namespace sw::cli {

std::vector<Verdict> JudgeImport(const jobs::ImportInputs& inputs) {
  platform::FileStream directory(*inputs.disk, archive::DirFilePath(inputs.archivePath),
                                 platform::OpenMode::ReadExisting);
  const jobs::ImportPlan plan = jobs::PlanImport(inputs, directory.File());
  std::vector<Verdict> verdicts;
  verdicts.reserve(inputs.selectedNames.size());
  for (const std::string& name : inputs.selectedNames) {
    const jobs::NamePlan& named = *plan.Find(name);
    const jobs::NameOutcome outcome = jobs::ForeseeImport(inputs, named);
    if (!outcome.Done()) {
      verdicts.push_back({false, outcome.kind, outcome.detail});
    } else if (inputs.backup && named.keepsOlderCopy) {
      verdicts.push_back({true, "keepsOlderCopy",
                          "die Backup-Kopie im Backup-Ordner ist älter und bleibt, wie sie ist"});
    } else {
      verdicts.push_back({});
    }
  }
  return verdicts;
}

}  // namespace sw::cli
