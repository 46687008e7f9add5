// What an import would do with each selected file, judged as the archive is now.
#include "cli/ImportVerdicts.h"

#include <algorithm>

#include "archive/DirRecord.h"
#include "cli/CliTexts.h"
#include "jobs/ImportPlan.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"

namespace sw::cli {
namespace {

Verdict Refused(std::string kind, std::string reason) {
  return {false, std::move(kind), std::move(reason)};
}

const char* RefusalKind(jobs::Refusal refusal) {
  switch (refusal) {
    case jobs::Refusal::None:
      return "";
    case jobs::Refusal::DifferingSlots:
      return "differingRecords";
    case jobs::Refusal::NotRestorable:
      return "notRestorable";
    case jobs::Refusal::CaseTwin:
      return "caseTwin";
    case jobs::Refusal::Overlap:
      return "overlap";
    case jobs::Refusal::SourceIsCopy:
      return "sourceIsCopy";
    case jobs::Refusal::ForeignFile:
      return "foreignFile";
    case jobs::Refusal::NameRefused:
      return "nameRefused";
    case jobs::Refusal::EntryMoved:
      return "entryMoved";
    case jobs::Refusal::RecordsChanged:
      return "recordsChanged";
  }
  return "refused";
}

std::uint64_t FileLength(const std::string& path, platform::Disk& disk) {
  platform::EntryStatus status;
  if (const platform::SystemError error = disk.Status(path, true, status)) {
    throw platform::FileError(platform::FileOp::Open, path, error);
  }
  return status.length;
}

Verdict Judge(const jobs::ImportInputs& inputs, const jobs::NamePlan& plan,
              const std::string& source) {
  if (plan.records.empty()) {
    if (archive::NameAsMatched(plan.name) != plan.name) {
      return Refused("noEntry", BlankEdgeReason());
    }
    if (!plan.other.empty()) {
      return Refused("caseOnly", "kein Eintrag dieses Namens; im Archiv steht \"" + plan.other +
                                     "\" (anders geschrieben)");
    }
    return Refused("noEntry", NoEntryReason());
  }
  if (inputs.backup && plan.refusal != jobs::Refusal::None) {
    return Refused(RefusalKind(plan.refusal), jobs::RefusalReason(plan));
  }
  std::uint64_t room = 0;
  for (const archive::MatchedRecord& record : plan.records) {
    room = std::max(room, record.slotBytes);
  }
  if (room == 0) {
    return Refused("emptySlot", EmptySlotReason());
  }
  const std::uint64_t length = FileLength(source, *inputs.disk);
  if (length > room) {
    return Refused("tooLarge", "um " + std::to_string(length - room) +
                                   " Bytes größer als der Platz des Eintrags (" +
                                   std::to_string(room) + " Bytes)");
  }
  if (inputs.backup && plan.keepsOlderCopy) {
    return {true, "keepsOlderCopy",
            "die Backup-Kopie im Backup-Ordner ist älter und bleibt, wie sie ist"};
  }
  return {};
}

}  // namespace

std::vector<Verdict> JudgeImport(const jobs::ImportInputs& inputs) {
  platform::FileStream directory(*inputs.disk, archive::DirFilePath(inputs.archivePath),
                                 platform::OpenMode::ReadExisting);
  const jobs::ImportPlan plan = jobs::PlanImport(inputs, directory.File());
  std::vector<Verdict> verdicts;
  verdicts.reserve(inputs.selectedNames.size());
  for (std::size_t i = 0; i < inputs.selectedNames.size(); ++i) {
    verdicts.push_back(
        Judge(inputs, *plan.Find(inputs.selectedNames[i]), jobs::SourcePath(inputs, i)));
  }
  return verdicts;
}

}  // namespace sw::cli
