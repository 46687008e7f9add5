// sektorwerk-cli check without files: the archive read as the game does, and its trips.
#include <exception>
#include <string>

#include "archive/GameReading.h"
#include "cli/ArgumentChecks.h"
#include "cli/CliTexts.h"
#include "cli/Commands.h"
#include "cli/Documents.h"
#include "cli/JsonText.h"
#include "jobs/RunRecord.h"

namespace sw::cli {
namespace {

using archive::GameTrip;
using archive::GameTripFound;

// The fixed words that scripts read as a trip's "kind", apart from the German reason. The switch
// has no default, so a compiler can warn when a new kind is not handled; the return after it
// serves only values outside the listed ones.
const char* KindOf(GameTrip kind) {
  switch (kind) {
    case GameTrip::BrokenChain:
      return "brokenChain";
    case GameTrip::Overlap:
      return "overlap";
    case GameTrip::PastEnd:
      return "pastEnd";
    case GameTrip::PastFourGiB:
      return "pastFourGiB";
    case GameTrip::NoDot:
      return "noDot";
    case GameTrip::LateDot:
      return "lateDot";
    case GameTrip::NameTwice:
      return "nameTwice";
  }
  return "?";
}

// The reason in German, used for the printed line and for the document alike. Only BrokenChain and
// NameTwice speak of a second entry and read t.other and t.otherName.
std::string WhatOf(const GameTripFound& t) {
  switch (t.kind) {
    case GameTrip::BrokenChain:
      // With other 4, start 120 and chainStart 118 the text says that the entry follows Nr. 4 but
      // begins at sector 120 instead of 118.
      return "folgt im Verzeichnis auf Nr. " + std::to_string(t.other) + " " +
             PrintableName(t.otherName) + ", beginnt aber bei Sektor " + std::to_string(t.start) +
             " statt bei " + std::to_string(t.chainStart) +
             "; das Spiel liest beide in einem Zug und bekäme falsche Bytes";
    case GameTrip::Overlap:
      return "teilt Sektoren mit einem anderen Eintrag";
    case GameTrip::PastEnd:
      return "reicht über das Ende der Datendatei hinaus";
    case GameTrip::PastFourGiB:
      return "endet jenseits von 4 GiB, die das Spiel nicht lesen kann";
    case GameTrip::NoDot:
      return "der Name hat keinen Punkt; das Spiel erkennt den Typ nicht";
    case GameTrip::LateDot:
      return "der Punkt steht nach dem 20. Zeichen; das Spiel erkennt den Typ nicht";
    case GameTrip::NameTwice:
      return "der Name steht schon in Nr. " + std::to_string(t.other) + " " +
             PrintableName(t.otherName) + "; das Spiel liest nur den ersten";
  }
  return {};
}

}  // namespace

Outcome GameCheckCommand(const Arguments& arguments) {
  RequireArchive(arguments.archive);
  Outcome outcome;
  outcome.document = BlankDocument(arguments);
  nlohmann::ordered_json trips = nlohmann::ordered_json::array();
  std::uint64_t count = 0;
  try {
    // The callback runs once for each trip found and adds to the lines, the array and the count
    // together, so the three agree.
    archive::CheckGameReading(arguments.archive, [&](const GameTripFound& t) {
      const std::string what = WhatOf(t);
      outcome.lines.push_back(GameTripLine(t.index, t.nameAsRead, what));
      nlohmann::ordered_json item = nlohmann::ordered_json::object();
      item["index"] = t.index;
      PutName(item, "name", t.nameAsRead);
      item["kind"] = KindOf(t.kind);
      // The same two kinds for which WhatOf names another entry; for the rest both keys are absent
      // rather than null. A new kind that refers to another entry has to be added in both places.
      if (t.kind == GameTrip::BrokenChain || t.kind == GameTrip::NameTwice) {
        item["other"] = t.other;
        PutName(item, "otherName", t.otherName);
      }
      item["reason"] = JsonSafe(what);
      trips.push_back(item);
      ++count;
    });
  } catch (const std::exception& e) {
    // assign drops the trip lines gathered so far and leaves the abort message alone. The document
    // agrees with it: the local array has not been stored yet, so "trips" is still the empty list
    // of the blank document, and a reading that broke off does not pass for a full result.
    outcome.lines.assign(1, jobs::AbortMessage(e.what()));
    outcome.document["error"] = JsonSafe(e.what());
    outcome.status = ExitError;
    return outcome;
  }
  outcome.lines.push_back(GameCheckSummary(count));
  outcome.document["trips"] = trips;
  // A single trip is enough for ExitSomeFailed, so a script can judge the archive by the status
  // without reading the text.
  outcome.status = count == 0 ? ExitDone : ExitSomeFailed;
  return outcome;
}

}  // namespace sw::cli
