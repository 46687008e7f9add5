// What an import would do with each selected file, judged as the archive is now.
#include "cli/ImportVerdicts.h"

#include <unordered_map>

#include "archive/DirRecord.h"
#include "jobs/Counted.h"
#include "jobs/GrownDirectory.h"
#include "jobs/ImportPlan.h"
#include "platform/FileStream.h"

namespace sw::cli {
namespace {

// What --grow would do with a file larger than its slot.
Verdict GrowthVerdict(const jobs::NamePlan& plan) {
  // Needs a plan whose growth is set, which JudgeImport tests before it calls.
  const jobs::Growth& growth = *plan.growth;
  // A name whose first record is empty had no room of its own.
  const archive::MatchedRecord* slot = plan.SlotToKeep();
  // A slot of 3 sectors and a growth to 5 give had 3 and more 2, so the text says it grows by 2 to
  // 5. Without a slot had is 0 and all 5 count as more. The numbers are unsigned, so
  // growth.sectors must not be below had.
  const std::uint64_t had = slot != nullptr ? slot->slotBytes / archive::SectorSize : 0;
  const std::uint64_t more = growth.sectors - had;
  if (growth.inPlace) {
    return {true, "grows",
            "wächst an seinem Platz um " + jobs::Counted(more, "Sektor", "Sektoren") + " auf " +
                std::to_string(growth.sectors)};
  }
  return {true, "moves",
          "kommt ans Archivende: ab Sektor " + std::to_string(growth.start) + ", " +
              jobs::Counted(growth.sectors, "Sektor", "Sektoren") + " (" + std::to_string(more) +
              " mehr als sein Platz)"};
}

// Which record of a name of differing records the import replaces, and which stay.
Verdict FirstOnlyVerdict(const jobs::NamePlan& plan) {
  // The pointer is used without a test, so this takes only plans that have a slot to keep.
  const archive::MatchedRecord& first = *plan.SlotToKeep();
  std::string others;
  std::size_t count = 0;
  for (const archive::MatchedRecord& record : plan.records) {
    // With records 7, 12 and 15 and the first one at 7, others becomes "Nr. 12, Nr. 15" and count
    // 2, which selects the plural sentence below.
    if (record.index != first.index) {
      others += (count == 0 ? "Nr. " : ", Nr. ") + std::to_string(record.index);
      ++count;
    }
  }
  // The game reads the front record of the name. When that one is empty, the import takes a later
  // one: with an empty 7 and a filled 12 the text names 12 as replaced and 7 as the one the game
  // reads.
  const std::string read = plan.records.front().index == first.index
                               ? ", den das Spiel liest"
                               : ", den ersten mit Inhalt (das Spiel liest den leeren Nr. " +
                                     std::to_string(plan.records.front().index) + ")";
  return {true, "firstRecordOnly",
          "nur Eintrag Nr. " + std::to_string(first.index) + read + "; " +
              (count == 1 ? "Eintrag " + others + " desselben Namens bleibt, wie er ist"
                          : "die Einträge " + others + " desselben Namens bleiben, wie sie sind")};
}

}  // namespace

// Plans the whole import once from the directory as it stands, opened as an existing file, then
// turns each name's plan into a verdict. Verdicts keep the order of selectedNames, so a caller can
// match the two by position.
std::vector<Verdict> JudgeImport(const jobs::ImportInputs& inputs) {
  platform::FileStream directory(*inputs.disk, archive::DirFilePath(inputs.archivePath),
                                 platform::OpenMode::ReadExisting);
  const jobs::ImportPlan plan = jobs::PlanImport(inputs, directory.File());
  // Where the new entries would stand in the directory the import writes.
  std::unordered_map<std::string, std::uint64_t> places;
  // Looked up by name further down, and only for names whose growth is an added entry.
  if (inputs.add) {
    for (const jobs::NewEntryPlace& place : jobs::NewEntryPlaces(directory.File(), plan)) {
      places.emplace(place.name, place.index);
    }
  }
  std::vector<Verdict> verdicts;
  verdicts.reserve(inputs.selectedNames.size());
  for (const std::string& name : inputs.selectedNames) {
    const jobs::NamePlan& named = *plan.Find(name);
    const jobs::NameOutcome outcome = jobs::ForeseeImport(inputs, named);
    // Failure is asked first, because a plan may carry growth or backup notes that mean nothing
    // once the import would refuse the name.
    if (!outcome.Done()) {
      // An added entry also has growth set, so it must be caught before the plain growth case,
      // which would describe it as a move out of an old slot.
      verdicts.push_back({false, outcome.kind, outcome.detail});
    } else if (named.growth && named.growth->added) {
      const jobs::Growth& growth = *named.growth;
      verdicts.push_back({true, "adds",
                          "kommt als neuer Eintrag Nr. " + std::to_string(places[name]) +
                              " ans Archivende: ab Sektor " + std::to_string(growth.start) + ", " +
                              jobs::Counted(growth.sectors, "Sektor", "Sektoren")});
    } else if (named.growth) {
      // Growth goes ahead of the two backup notes, so a name to which both apply gets only the
      // growth verdict.
      verdicts.push_back(GrowthVerdict(named));
    } else if (inputs.backup && named.firstOnly) {
      verdicts.push_back(FirstOnlyVerdict(named));
    } else if (inputs.backup && named.keepsOlderCopy) {
      verdicts.push_back({true, "keepsOlderCopy",
                          "die Backup-Kopie im Backup-Ordner ist älter und bleibt, wie sie ist"});
    } else {
      // A default Verdict means a plain replacement: replaces is true, kind and reason are empty.
      verdicts.push_back({});
    }
  }
  return verdicts;
}

}  // namespace sw::cli
