// sektorwerk-cli list: every record of the directory with its marks.
#include <exception>
#include <iomanip>
#include <sstream>

#include "archive/DirectoryListing.h"
#include "cli/ArgumentChecks.h"
#include "cli/Commands.h"
#include "cli/Documents.h"
#include "cli/JsonText.h"
#include "jobs/RunRecord.h"

namespace sw::cli {
namespace {

// The name as read, quoted, with control characters shown as \xHH so that a name cannot move
// the terminal's cursor; the other bytes as they are.
std::string Printable(const std::string& name) {
  std::ostringstream out;
  out << '"';
  for (const char c : name) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F) {
      out << "\\x" << std::hex << std::setw(2) << std::setfill('0') << unsigned{code} << std::dec;
    } else {
      out << c;
    }
  }
  out << '"';
  return out.str();
}

struct Mark {
  bool archive::ListedRecord::*flag;
  const char* key;     // for scripts
  const char* german;  // for the user
};

constexpr Mark Marks[] = {
    {&archive::ListedRecord::nameTwice, "duplicateName", "Name doppelt"},
    {&archive::ListedRecord::overlaps, "overlap", "überlappt"},
    {&archive::ListedRecord::pastEnd, "pastEnd", "reicht über das Dateiende"},
    {&archive::ListedRecord::caseTwin, "caseTwin", "Name anders geschrieben auch da"},
};

}  // namespace

Outcome ListCommand(const Arguments& arguments) {
  RequireArchive(arguments.archive);
  Outcome outcome;
  outcome.document = BlankDocument(arguments);
  PutName(outcome.document, "archive", arguments.archive);
  std::vector<archive::ListedRecord> records;
  try {
    records = archive::ListDirectory(arguments.archive);
  } catch (const std::exception& e) {
    outcome.lines.push_back(jobs::AbortMessage(e.what()));
    outcome.document["records"] = nlohmann::ordered_json::array();
    outcome.document["error"] = JsonSafe(e.what());
    outcome.status = ExitError;
    return outcome;
  }

  outcome.lines.emplace_back("Nr.\tName\tStart\tSektoren\tBytes\tHinweise");
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const archive::ListedRecord& r : records) {
    std::string line = std::to_string(r.index) + "\t" + Printable(r.nameAsRead) + "\t" +
                       std::to_string(r.start) + "\t" + std::to_string(r.length) + "\t" +
                       std::to_string(r.SlotBytes()) + "\t";
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    item["index"] = r.index;
    PutName(item, "name", r.nameAsRead);
    item["start"] = r.start;
    item["sectors"] = r.length;
    item["bytes"] = r.SlotBytes();
    nlohmann::ordered_json marks = nlohmann::ordered_json::array();
    std::string germanMarks;
    for (const Mark& mark : Marks) {
      if (r.*mark.flag) {
        marks.push_back(mark.key);
        germanMarks += germanMarks.empty() ? "" : ", ";
        germanMarks += mark.german;
      }
    }
    item["marks"] = marks;
    list.push_back(item);
    outcome.lines.push_back(line + germanMarks);
  }
  outcome.lines.push_back(std::to_string(records.size()) + " Einträge");
  outcome.document["records"] = list;
  outcome.document["error"] = nullptr;
  return outcome;
}

}  // namespace sw::cli
