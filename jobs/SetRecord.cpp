// The set's record written as text and read back, refused where it is not ours to read.
#include "jobs/SetRecord.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <memory>
#include <unordered_set>

#include "archive/DirRecord.h"
#include "platform/Disk.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/PathRules.h"

namespace sw::jobs {
namespace {

// Earlier versions wrote records without their proof line: the first version for a set that
// never grew the archive, the second once it had. Later versions are refused: they may say
// what this one cannot undo.
constexpr std::string_view VersionWord = "Sektorwerk-Sicherungssatz ";
// Each line starts with '#', so ParseSetRecord skips it as content. The lines still count towards
// the number and the hash in the "ende" line.
constexpr std::string_view Heading =
    "# Von Sektorwerk geschrieben: die Backup-Kopien dieses Ordners. Eine Wiederherstellung\n"
    "# schreibt nur die hier verzeichneten Kopien zurueck. Bitte nicht von Hand aendern: die\n"
    "# letzte Zeile beglaubigt alle Zeilen davor.\n"
    "# verzeichnis BYTES SHA-256: die Verzeichnisdatei (.dir), als der Satz begann\n"
    "# daten BYTES: die Datendatei (.img), als der Satz begann\n"
    "# kennung DATENTRAEGER DATEI: welche Datei die Datendatei da war\n"
    "# neu BYTES SHA-256 BYTES: Verzeichnis- und Datendatei, wie der Satz sie hinterliess\n"
    "# kopie NAME BYTES SHA-256 START:SEKTOREN,... GESCHRIEBEN: eine Kopie, die Eintraege, aus\n"
    "#   denen sie stammt (Namen mit %XX fuer Leer-, Steuer- und Prozentzeichen), und die\n"
    "#   SHA-256 dessen, was der Satz zuletzt in sie schrieb (- solange unbekannt)\n"
    "# ende ZEILEN SHA-256: die Zahl der Zeilen davor und die SHA-256 aller Bytes davor\n";
// A record far larger than any set's is not ours.
constexpr std::uint64_t LargestRecord = 64ULL << 20;

// Blanks and line ends would break the record's words and lines, and a bare '%' would read as an
// escape. The parameter is unsigned so that bytes from 0x80 up are not taken for negative and pass
// unescaped.
bool Escaped(unsigned char c) {
  return c <= ' ' || c == 0x7f || c == '%';
}

// "A B%" becomes "A%20B%25": the high four bits give the first digit, the low four the second.
// UnescapeName reverses this.
std::string EscapeName(std::string_view name) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (Escaped(byte)) {
      text += '%';
      text += Digits[byte >> 4];
      text += Digits[byte & 0x0f];
    } else {
      text += c;
    }
  }
  return text;
}

std::optional<std::string> UnescapeName(std::string_view text) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      name += text[i];
      continue;
    }
    unsigned value = 0;
    // Two characters must follow the '%', and both must be hex digits, which is why the end of the
    // parse is compared and not just its success. "%4" fails by length and "%4G" because parsing
    // stops after the 4.
    if (i + 3 > text.size() ||
        std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr !=
            text.data() + i + 3) {
      return std::nullopt;
    }
    name += static_cast<char>(value);
    // Skips the two digits; the loop's own step passes the '%'.
    i += 2;
  }
  return name;
}

// The whole text must be the number. "12a", a leading blank, an empty text and a value too large
// for the type, such as 4294967296 for 32 bits, all give nullopt; so does "-1" for an unsigned
// type.
template <typename Number>
std::optional<Number> NumberOf(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// Only the space separates words, and a run of spaces yields no empty word, so callers can go by
// the number of words. The results are views into line and must not outlive its text.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) {
      words.push_back(line.substr(at, end - at));
    }
    at = end + 1;
  }
  return words;
}

std::optional<std::vector<CopiedRecord>> RecordsOf(std::string_view text) {
  std::vector<CopiedRecord> records;
  std::size_t at = 0;
  // The loop also runs when at equals the size, so that an empty text or a trailing comma yields
  // an empty piece and is refused for want of a colon. "12:3,40:3" gives two records; after the
  // last piece at is one past the size and the loop ends.
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find(',', at), text.size());
    const std::string_view piece = text.substr(at, end - at);
    const std::size_t colon = piece.find(':');
    if (colon == std::string_view::npos) {
      return std::nullopt;
    }
    const auto start = NumberOf<std::uint32_t>(piece.substr(0, colon));
    const auto sectors = NumberOf<std::uint32_t>(piece.substr(colon + 1));
    if (!start || !sectors || *sectors == 0) {
      return std::nullopt;
    }
    records.push_back({*start, *sectors});
    at = end + 1;
  }
  return records;
}

platform::Sha256Digest HashOf(std::string_view text) {
  platform::Sha256 hash;
  hash.Update(text.data(), text.size());
  return hash.Finish();
}

}  // namespace

// The name serves as a file name in the backup folder, so path separators, "." and "..", which
// would lead elsewhere, are refused. The length 3 is given because the set of characters includes
// a null byte, at which a plain literal would end.
bool IsCopyName(std::string_view name) {
  return !name.empty() && name.size() <= archive::TDirRecord::NameSize && name != "." &&
         name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Turns byte positions into sectors, the unit in which ReadSetChanges compares start and length.
// Records without bytes are left out: they have no slot to copy, and RecordsOf refuses a count of
// 0 sectors.
std::vector<CopiedRecord> CopiedRecordsOf(const std::vector<archive::MatchedRecord>& records) {
  std::vector<CopiedRecord> copied;
  for (const archive::MatchedRecord& record : records) {
    if (record.slotBytes != 0) {
      copied.push_back({static_cast<std::uint32_t>(record.byteStart / archive::SectorSize),
                        static_cast<std::uint32_t>(record.slotBytes / archive::SectorSize)});
    }
  }
  return copied;
}

namespace {

// Whether a data file of the length in state may be the one a directory needing needed bytes
// stands beside: an import stopped before its directory took its name leaves the data file
// anywhere between its length then and the length it was writing to; a restore puts the
// directory back before it cuts the data file, and may be stopped between the two. The data
// file is never shorter than the directory needs.
bool Fits(const SetRecord& set, const ArchiveState& state, std::uint64_t needed) {
  // The upper bound is the longest data file the set knows of, whichever directory is matched.
  // Begun at 1000 and written at 1200 and 1500, a directory needing 1200 fits any length from 1200
  // to 1500, but not 1100 or 1600.
  std::uint64_t longest = set.imgLength;
  for (const ArchiveState& w : set.written) {
    longest = std::max(longest, w.imgLength);
  }
  return state.imgLength >= needed && state.imgLength <= longest;
}

// The data file's length is left out on purpose, as an interrupted run can leave it different;
// Fits judges it.
bool SameDirectory(const ArchiveState& a, const ArchiveState& b) {
  return a.dirLength == b.dirLength && a.dirHash == b.dirHash;
}

}  // namespace

// Each known directory is tried with the data length it needs itself, so a later directory beside
// a data file cut back to the starting length is not accepted.
bool SetRecord::Knows(const ArchiveState& state) const {
  if (SameDirectory(state, Begun()) && Fits(*this, state, imgLength)) {
    return true;
  }
  return std::any_of(written.begin(), written.end(), [&](const ArchiveState& w) {
    return SameDirectory(state, w) && Fits(*this, state, w.imgLength);
  });
}

// The weaker question: the directory alone is matched, whatever the length of the data file.
bool SetRecord::KnowsDirectory(const ArchiveState& state) const {
  return SameDirectory(state, Begun()) ||
         std::any_of(written.begin(), written.end(),
                     [&](const ArchiveState& w) { return SameDirectory(state, w); });
}

// Only the state given by Now() counts here, where Knows accepts any state the set has been
// through.
bool SetRecord::LeftAs(const ArchiveState& state) const {
  const ArchiveState last = Now();
  return SameDirectory(state, last) && Fits(*this, state, last.imgLength);
}

const RecordedCopy* SetRecord::Find(std::string_view name) const {
  const auto found = std::find_if(copies.begin(), copies.end(),
                                  [&](const RecordedCopy& copy) { return copy.name == name; });
  return found == copies.end() ? nullptr : &*found;
}

std::string SetRecordFileOf(const std::string& backupFolder) {
  return platform::PathRules::Host().Join(backupFolder, SetRecordName);
}

// The version written is CurrentSetRecordVersion whatever record.version says, so a record read
// from an earlier version is rewritten in the current form. ParseSetRecord must accept each line
// written here, so the two have to be changed together.
std::string FormatSetRecord(const SetRecord& record) {
  std::string text(VersionWord);
  text += std::to_string(CurrentSetRecordVersion);
  text += '\n';
  text += Heading;
  // Appended piece by piece: g++ 12 at -O2 warns falsely (-Wrestrict) on "," + std::string.
  const auto words = [&](std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
      text += piece;
    }
  };
  words({"verzeichnis ", std::to_string(record.dirLength), " ", platform::HexOf(record.dirHash),
         "\ndaten ", std::to_string(record.imgLength), "\n"});
  // Without a known identity the line is left out, and ParseSetRecord leaves the field empty in
  // turn.
  if (record.dataIdentity) {
    words({"kennung ", std::to_string(record.dataIdentity->volume), " ",
           std::to_string(record.dataIdentity->index), "\n"});
  }
  for (const ArchiveState& state : record.written) {
    words({"neu ", std::to_string(state.dirLength), " ", platform::HexOf(state.dirHash), " ",
           std::to_string(state.imgLength), "\n"});
  }
  for (const RecordedCopy& copy : record.copies) {
    words({"kopie ", EscapeName(copy.name), " ", std::to_string(copy.length), " ",
           platform::HexOf(copy.hash), " "});
    // A copy needs at least one record. With none this word would be missing, and ParseSetRecord
    // would refuse the line for having five words instead of six.
    for (std::size_t i = 0; i < copy.records.size(); ++i) {
      words({i == 0 ? "" : ",", std::to_string(copy.records[i].start), ":",
             std::to_string(copy.records[i].sectors)});
    }
    words({" ", copy.written ? platform::HexOf(*copy.written) : std::string("-"), "\n"});
  }
  // Lines and hash are taken before the last line is appended, so neither includes it. Nothing may
  // be added to the text after that line, or the proof no longer matches.
  const auto lines = std::count(text.begin(), text.end(), '\n');
  words({"ende ", std::to_string(lines), " ", platform::HexOf(HashOf(text)), "\n"});
  return text;
}

// On nullopt, problem holds the reason in the user's language, with the line number where there is
// one. The version is settled first because it decides which lines are allowed and how many words
// they have.
std::optional<SetRecord> ParseSetRecord(std::string_view text, std::string& problem) {
  const auto wrong = [&](std::size_t number, const std::string& what) {
    problem = "Zeile " + std::to_string(number) + ": " + what;
    return std::nullopt;
  };
  if (text.empty()) {
    problem = "leer";
    return std::nullopt;
  }
  SetRecord record;
  std::string_view first = text.substr(0, std::min(text.find('\n'), text.size()));
  if (!first.empty() && first.back() == '\r') {
    first.remove_suffix(1);
  }
  if (!first.starts_with(VersionWord)) {
    return wrong(1, "kein Backup-Satz von Sektorwerk");
  }
  const auto version = NumberOf<int>(first.substr(VersionWord.size()));
  // The number is read as a signed int, so 0 and negative values get this far and are refused
  // here.
  if (!version || *version < 1) {
    return wrong(1, "kein Backup-Satz von Sektorwerk");
  }
  if (*version > CurrentSetRecordVersion) {
    return wrong(1, "von einer neueren Version von Sektorwerk geschrieben");
  }
  record.version = *version;
  // The proof line, the "kennung" line and the sixth word of a "kopie" line all depend on this.
  const bool proven = record.version >= 3;
  std::string_view body = text;
  if (proven) {
    // The last line says how many lines come before it and what they hash to: a record cut
    // short, or changed since it was written, does not match it.
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // Must be tested first: the steps below take the last character for a line end and cut it off.
    // The unfinished line is the one after the last line end, hence lines + 1.
    if (!text.ends_with('\n')) {
      return wrong(lines + 1, "unvollständig (die letzte Zeile ist abgeschnitten)");
    }
    // Searching from the second-last character skips the final line end and finds the one before
    // the last line. For "a\nb\nende 2 H\n" that is position 3, so body is "a\nb\n"; with 3 lines
    // in all, the count must be 2.
    const std::size_t last = text.rfind('\n', text.size() - 2);
    body = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
    const std::vector<std::string_view> words =
        Words(text.substr(body.size(), text.size() - body.size() - 1));
    if (words.size() != 3 || words[0] != "ende") {
      return wrong(lines, "unvollständig (die Zeile \"ende\" fehlt am Schluss)");
    }
    const auto count = NumberOf<std::uint64_t>(words[1]);
    const auto hash = platform::DigestOfHex(words[2]);
    if (!count || !hash || *count != lines - 1 || *hash != HashOf(body)) {
      return wrong(lines, "passt nicht zu den Zeilen davor (abgeschnitten oder verändert)");
    }
  }
  bool sawDir = false;
  bool sawData = false;
  std::unordered_set<std::string> names;
  // The first line is already dealt with, so reading starts behind it and numbering at 2. The loop
  // counts skipped lines as well, which keeps the numbers in messages true to the file.
  std::size_t at = body.find('\n');
  at = at == std::string_view::npos ? body.size() : at + 1;
  for (std::size_t number = 2; at < body.size(); ++number) {
    const std::size_t end = std::min(body.find('\n', at), body.size());
    std::string_view line = body.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);  // an editor may have written Windows line ends
    }
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) {
      continue;  // only blanks
    }
    // The number of words belongs to the match: a known word with too few or too many falls
    // through to the unknown entry at the end and refuses the whole record.
    if (words.front() == "verzeichnis" && words.size() == 3) {
      const auto length = NumberOf<std::uint64_t>(words[1]);
      const auto hash = platform::DigestOfHex(words[2]);
      // A second line of this kind is refused rather than letting the later one win, and the
      // length must be a whole number of directory records.
      if (!length || !hash || sawDir || *length % archive::TDirRecord::Size != 0) {
        return wrong(number, "unlesbare Angabe der Verzeichnisdatei");
      }
      record.dirLength = *length;
      record.dirHash = *hash;
      sawDir = true;
    } else if (words.front() == "daten" && words.size() == 2) {
      const auto length = NumberOf<std::uint64_t>(words[1]);
      if (!length || sawData) {
        return wrong(number, "unlesbare Angabe der Datendatei");
      }
      record.imgLength = *length;
      sawData = true;
    } else if (words.front() == "kennung" && words.size() == 3 && proven) {
      const auto volume = NumberOf<std::uint64_t>(words[1]);
      const auto index = NumberOf<std::uint64_t>(words[2]);
      if (!volume || !index || record.dataIdentity) {
        return wrong(number, "unlesbare Angabe der Datendatei");
      }
      record.dataIdentity = platform::FileIdentity{*volume, *index};
    } else if (words.front() == "neu" && words.size() == 4 && record.version >= 2) {
      const auto dirLength = NumberOf<std::uint64_t>(words[1]);
      const auto hash = platform::DigestOfHex(words[2]);
      const auto imgLength = NumberOf<std::uint64_t>(words[3]);
      if (!dirLength || !hash || !imgLength || *dirLength % archive::TDirRecord::Size != 0) {
        return wrong(number, "unlesbare Angabe eines geschriebenen Verzeichnisses");
      }
      record.written.push_back({*dirLength, *hash, *imgLength});
    } else if (words.front() == "kopie" && words.size() == (proven ? 6U : 5U)) {
      const auto name = UnescapeName(words[1]);
      const auto length = NumberOf<std::uint64_t>(words[2]);
      const auto hash = platform::DigestOfHex(words[3]);
      const auto records = RecordsOf(words[4]);
      std::optional<platform::Sha256Digest> written;
      // A "-" leaves written empty, meaning not known, while any other text that is no digest is
      // an error.
      if (proven && words[5] != "-") {
        written = platform::DigestOfHex(words[5]);
        if (!written) {
          return wrong(number, "unlesbare Angabe einer Backup-Kopie");
        }
      }
      // The name is entered last, after the other parts have proved readable. A repeated name is
      // refused, since Find could only ever return the first copy.
      if (!name || !length || !hash || !records || !names.insert(*name).second) {
        return wrong(number, "unlesbare Angabe einer Backup-Kopie");
      }
      if (!IsCopyName(*name)) {
        return wrong(number, "kein Name eines Eintrags (\"" + *name + "\")");
      }
      // All records of a copy must be exactly as long as the copy, so one copy cannot stand for
      // records of 3 and of 4 sectors. The product is formed in 64 bits so that it cannot wrap.
      if (std::any_of(records->begin(), records->end(), [&](const CopiedRecord& r) {
            return std::uint64_t{r.sectors} * archive::SectorSize != *length;
          })) {
        return wrong(number, "die Länge der Backup-Kopie passt nicht zu ihren Einträgen");
      }
      record.copies.push_back({*name, *length, *hash, *records, written});
    } else {
      return wrong(number, "unbekannte Angabe");
    }
  }
  // Missing lines show only once everything is read, so no line number is given. A version 2
  // record exists only for a set that grew the archive and must therefore name a written
  // directory.
  if (!sawDir || !sawData || (record.version == 2 && record.written.empty())) {
    problem = "unvollständig";
    return std::nullopt;
  }
  return record;
}

// The text goes into a staged file for the record's path. Ownership passes to the caller, and
// nothing here puts the file in the record's place.
std::unique_ptr<platform::StagedFile> StageSetRecord(const std::string& backupFolder,
                                                     const SetRecord& record,
                                                     platform::Disk& disk) {
  std::unique_ptr<platform::StagedFile> staged = disk.Stage(SetRecordFileOf(backupFolder));
  const std::string text = FormatSetRecord(record);
  staged->WriteAt(0, text.data(), text.size());
  return staged;
}

// Returning nullopt means only that there is no record, which ReadSetChanges takes for a set of an
// earlier version. A record that is there but cannot be used must raise an error instead, or it
// would be mistaken for such a set.
std::optional<SetRecord> ReadSetRecord(const std::string& backupFolder, platform::Disk& disk) {
  const std::string path = SetRecordFileOf(backupFolder);
  platform::EntryStatus status;
  if (const platform::SystemError error = disk.Status(path, false, status)) {
    if (error == platform::DiskError::NotFound || error == platform::DiskError::NotFolder) {
      return std::nullopt;
    }
    throw platform::FileError(platform::FileOp::Open, path, error);
  }
  if (status.kind != platform::EntryKind::File) {
    throw platform::FileError::Damaged(path, "keine gewöhnliche Datei");
  }
  // Checked before the text is allocated, as its size comes from the file.
  if (status.length > LargestRecord) {
    throw platform::FileError::Damaged(path, "zu groß für einen Backup-Satz");
  }
  platform::FileStream file(disk, path, platform::OpenMode::ReadExisting);
  // The status and the opening are two separate steps, and the path may lead to another file by
  // the second. The checks above hold only if the opened file is the one they looked at.
  if (file.File().Identity() != status.identity) {
    throw platform::FileError::Damaged(path, "keine gewöhnliche Datei");
  }
  std::string text(file.SizeAtOpen(), '\0');
  file.ReadExact(text.data(), text.size());
  std::string problem;
  std::optional<SetRecord> record = ParseSetRecord(text, problem);
  if (!record) {
    throw platform::FileError::Damaged(path, problem);
  }
  return record;
}

}  // namespace sw::jobs
