// sektorwerk-cli check: what an import would do with each file, with nothing written.
#include <algorithm>
#include <exception>

#include "cli/CliTexts.h"
#include "cli/Commands.h"
#include "cli/Documents.h"
#include "cli/ImportRequest.h"
#include "cli/ImportVerdicts.h"
#include "cli/JsonText.h"
#include "jobs/ImportJob.h"
#include "jobs/RunRecord.h"
#include "platform/PathRules.h"

namespace sw::cli {

// Judges the files and reports in two forms side by side: text lines and a JSON document. Without
// files the question is another one, how the game reads the archive, and GameCheckCommand answers
// it.
Outcome CheckCommand(const Arguments& arguments) {
  if (arguments.items.empty()) {
    return GameCheckCommand(arguments);
  }
  Outcome outcome;
  outcome.document = BlankDocument(arguments);
  const ImportRequest request = TakeImportRequest(arguments, outcome);
  const jobs::ImportInputs& inputs = request.inputs;
  std::vector<Verdict> verdicts;
  try {
    verdicts = JudgeImport(inputs);
  } catch (const std::exception& e) {
    // A failed judgement still yields a full outcome: the ignored files stay in the document
    // beside the error, and no verdict is reported.
    outcome.lines.push_back(jobs::AbortMessage(e.what()));
    outcome.document["ignored"] = DroppedJson(request.dropped);
    outcome.document["error"] = JsonSafe(e.what());
    outcome.status = ExitError;
    return outcome;
  }

  // Files from several folders (a mod's folders, with --recursive) stand under their folder's
  // name, so that the user sees which file of a name is taken.
  const platform::PathRules& rules = platform::PathRules::Host();
  // Compares each source with the first one only, which is enough to find a difference. With no
  // sources the lambda never runs, so front() is not reached on an empty list.
  const bool severalFolders = std::any_of(
      inputs.sourcePaths.begin(), inputs.sourcePaths.end(), [&](const std::string& source) {
        return rules.FolderPart(source) != rules.FolderPart(inputs.sourcePaths.front());
      });
  std::string folder;
  std::size_t replacing = 0;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < verdicts.size(); ++i) {
    const Verdict& v = verdicts[i];
    // Verdicts, selected names and source paths run in parallel: index i means the same file in
    // all three.
    const std::string& name = inputs.selectedNames[i];
    // Writes a heading at the first file and at each change of folder. Sources a/x, a/y, b/z give
    // a heading before x and before z; a folder that comes back after another gets its heading
    // again.
    if (severalFolders && (i == 0 || rules.FolderPart(inputs.sourcePaths[i]) != folder)) {
      folder = rules.FolderPart(inputs.sourcePaths[i]);
      outcome.lines.push_back(FromFolderLine(folder));
    }
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    PutName(item, "name", name);
    PutName(item, "file", inputs.sourcePaths[i]);
    item["replaces"] = v.replaces;
    if (!v.kind.empty()) {
      item["kind"] = v.kind;
      item["reason"] = JsonSafe(v.reason);
    }
    if (v.replaces) {
      ++replacing;
      // A file that would be added has replaces set too, so it counts in replacing and in the
      // summary.
      outcome.lines.push_back(v.kind == "adds" ? WouldAddLine(name, v.reason)
                                               : WouldReplaceLine(name, v.reason));
    } else {
      outcome.lines.push_back(WouldNotReplaceLine(name, v.reason));
    }
    list.push_back(item);
  }
  outcome.lines.push_back(CheckSummary(replacing, verdicts.size()));
  outcome.document["files"] = list;
  outcome.document["replacing"] = replacing;
  outcome.document["refused"] = verdicts.size() - replacing;
  outcome.document["ignored"] = DroppedJson(request.dropped);
  outcome.document["error"] = nullptr;
  // With 3 of 5 files replacing, refused is 2 and the status ExitSomeFailed. With no verdicts 0
  // equals 0, which gives ExitDone.
  outcome.status = replacing == verdicts.size() ? ExitDone : ExitSomeFailed;
  return outcome;
}

}  // namespace sw::cli
