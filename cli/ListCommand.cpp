// sektorwerk-cli list: every record of the directory with its marks.
#include <exception>
#include <memory>
#include <string_view>
#include <utility>

#include "archive/DirectoryListing.h"
#include "cli/ArgumentChecks.h"
#include "cli/CliTexts.h"
#include "cli/Commands.h"
#include "cli/Documents.h"
#include "cli/JsonText.h"
#include "jobs/Counted.h"
#include "jobs/RunRecord.h"

namespace sw::cli {
namespace {

using Json = nlohmann::ordered_json;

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

// Keeps what is written and hands it on in pieces of whole lines, so that neither the program
// nor the system is asked to write a line at a time.
class Pieces {
 public:
  explicit Pieces(const TextOutput& write) : write_(write) {}

  void Add(std::string_view lines) {
    kept_ += lines;
    if (kept_.size() >= PieceSize) {
      Flush();
    }
  }
  void Flush() {
    if (!kept_.empty()) {
      write_(kept_);
      kept_.clear();
    }
  }

 private:
  static constexpr std::size_t PieceSize = 65536;
  const TextOutput& write_;
  std::string kept_;
};

// The list in one of its two forms, written as the records come. Its beginning is written with
// the first record, or at the end, so that a list that an error stops before its first record
// is the error alone, as it was when the whole list was made first.
class ListForm {
 public:
  virtual ~ListForm() = default;
  virtual void Record(const archive::ListedRecord& r) = 0;
  virtual void End(const std::string* error) = 0;
};

class TextForm : public ListForm {
 public:
  explicit TextForm(Pieces& out) : out_(out) {}

  void Record(const archive::ListedRecord& r) override {
    Begin();
    std::string line = std::to_string(r.index) + "\t" + PrintableName(r.nameAsRead) + "\t" +
                       std::to_string(r.start) + "\t" + std::to_string(r.length) + "\t" +
                       std::to_string(r.SlotBytes()) + "\t";
    const char* comma = "";
    for (const Mark& mark : Marks) {
      if (r.*mark.flag) {
        line += comma;
        line += mark.german;
        comma = ", ";
      }
    }
    out_.Add(line + "\n");
    ++count_;
  }

  void End(const std::string* error) override {
    if (error != nullptr) {
      out_.Add(jobs::AbortMessage(*error) + "\n");
      return;
    }
    Begin();
    out_.Add(jobs::Counted(count_, "Eintrag", "Einträge") + "\n");
  }

 private:
  void Begin() {
    if (!begun_) {
      out_.Add("Nr.\tName\tStart\tSektoren\tBytes\tHinweise\n");
      begun_ = true;
    }
  }

  Pieces& out_;
  bool begun_ = false;
  std::uint64_t count_ = 0;
};

// The document as the program prints any other (two blanks of indent a level), its records
// written one by one into the place its blank "records" array has.
class JsonForm : public ListForm {
 public:
  JsonForm(Pieces& out, const Arguments& arguments)
      : out_(out), document_(BlankDocument(arguments)) {}

  void Record(const archive::ListedRecord& r) override {
    if (!begun_) {
      out_.Add(Around().first + "\n");
      begun_ = true;
    } else {
      out_.Add(",\n");
    }
    Json item = Json::object();
    item["index"] = r.index;
    PutName(item, "name", r.nameAsRead);
    item["start"] = r.start;
    item["sectors"] = r.length;
    item["bytes"] = r.SlotBytes();
    Json marks = Json::array();
    for (const Mark& mark : Marks) {
      if (r.*mark.flag) {
        marks.push_back(mark.key);
      }
    }
    item["marks"] = marks;
    // An item of the array at the second level; a line break is never part of a JSON value.
    std::string text = "    ";
    for (const char c : item.dump(2)) {
      text += c;
      if (c == '\n') {
        text += "    ";
      }
    }
    out_.Add(text);
  }

  void End(const std::string* error) override {
    document_["error"] = error != nullptr ? Json(JsonSafe(*error)) : Json(nullptr);
    const auto [before, after] = Around();
    out_.Add(begun_ ? "\n  " + after + "\n" : before + after + "\n");
  }

 private:
  // The document's text up to its records (the array's "[" included) and from their end on
  // ("]" included).
  std::pair<std::string, std::string> Around() const {
    const std::string text = document_.dump(2);
    constexpr std::string_view Records = "\n  \"records\": [";
    const std::size_t at = text.find(Records) + Records.size();
    return {text.substr(0, at), text.substr(at)};
  }

  Pieces& out_;
  Json document_;
  bool begun_ = false;
};

}  // namespace

int ListCommand(const Arguments& arguments, const TextOutput& write) {
  RequireArchive(arguments.archive);
  Pieces out(write);
  std::unique_ptr<ListForm> form;
  if (arguments.json) {
    form = std::make_unique<JsonForm>(out, arguments);
  } else {
    form = std::make_unique<TextForm>(out);
  }
  int status = ExitDone;
  try {
    archive::ListDirectory(arguments.archive,
                           [&](const archive::ListedRecord& r) { form->Record(r); });
    form->End(nullptr);
  } catch (const std::exception& e) {
    const std::string error = e.what();
    form->End(&error);
    status = ExitError;
  }
  out.Flush();
  return status;
}

}  // namespace sw::cli
