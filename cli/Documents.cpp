// The blank document of each command and the document of a refused command line.
#include "cli/Documents.h"

#include <utility>

#include "cli/JsonText.h"

namespace sw::cli {
namespace {

using Json = nlohmann::ordered_json;

// An empty argument becomes null, so a script can tell "not given" from any text; a given one goes
// through PutName, as the names in the commands' results do. Without an archive the document holds
// "archive": null.
void PutGiven(Json& document, const std::string& key, const std::string& given) {
  if (given.empty()) {
    document[key] = nullptr;
  } else {
    PutName(document, key, given);
  }
}

// What a run that did nothing reports of its files: nothing done (a count or a list), none
// failed, no error.
void PutNothingDone(Json& document, const char* doneKey, Json nothing) {
  // The caller picks the shape of nothing: import and restore pass the count 0, extract passes an
  // empty array because its result lists names.
  document[doneKey] = std::move(nothing);
  document["failedCount"] = 0;
  document["failed"] = Json::array();
  document["error"] = nullptr;
}

}  // namespace

// ordered_json keeps keys in the order they are first assigned, so the order of the statements in
// each case is the order a script sees. A command that later assigns its result to one of these
// keys changes the value and leaves the key in its place.
Json BlankDocument(const Arguments& a) {
  Json document = Json::object();
  switch (a.kind) {
    case CommandKind::Import:
      document["command"] = "import";
      PutGiven(document, "archive", a.archive);
      // The argument is the negative one and the key the positive: noBackup false gives "backup":
      // true.
      document["backup"] = !a.noBackup;
      document["grow"] = a.grow;
      document["add"] = a.add;
      PutNothingDone(document, "replaced", 0);
      document["grownEntries"] = 0;
      document["grownSectors"] = 0;
      document["ignored"] = Json::array();
      document["backupFolder"] = nullptr;
      break;
    case CommandKind::Check:
      document["command"] = "check";
      PutGiven(document, "archive", a.archive);
      // Check has two shapes. Without files it reports trips and leaves out backup, grow and add,
      // which matter only to an import.
      if (a.items.empty()) {
        // The archive read as the game reads it.
        document["as"] = "game";
        document["trips"] = Json::array();
        document["error"] = nullptr;
        break;
      }
      document["backup"] = !a.noBackup;
      document["grow"] = a.grow;
      document["add"] = a.add;
      document["files"] = Json::array();
      document["replacing"] = 0;
      document["refused"] = 0;
      document["ignored"] = Json::array();
      document["error"] = nullptr;
      break;
    case CommandKind::Restore:
      document["command"] = "restore";
      PutGiven(document, "set", a.set);
      PutGiven(document, "archive", a.archive);
      document["overwriteChanged"] = a.overwriteChanged;
      document["backupFolder"] = nullptr;
      document["alreadyOriginal"] = 0;
      PutNothingDone(document, "replaced", 0);
      break;
    case CommandKind::List:
      document["command"] = "list";
      PutGiven(document, "archive", a.archive);
      document["records"] = Json::array();
      document["error"] = nullptr;
      break;
    case CommandKind::Extract:
      document["command"] = "extract";
      PutGiven(document, "archive", a.archive);
      PutGiven(document, "folder", a.targetFolder);
      PutNothingDone(document, "extracted", Json::array());
      break;
  }
  return document;
}

Json RefusalDocument(const std::optional<Arguments>& arguments, std::string_view message) {
  Json document = Json::object();
  if (arguments) {
    document = BlankDocument(*arguments);
  } else {
    document["command"] = nullptr;
  }
  // For a known command this replaces the null that the blank document already holds, so "error"
  // keeps its position there; otherwise it is appended after "command".
  document["error"] = JsonSafe(message);
  return document;
}

}  // namespace sw::cli
