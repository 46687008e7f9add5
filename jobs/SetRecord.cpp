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

// A record with states written is of the second version, which earlier versions refuse: they
// could not undo those.
constexpr std::string_view VersionLine = "Sektorwerk-Sicherungssatz 1";
constexpr std::string_view VersionLine2 = "Sektorwerk-Sicherungssatz 2";
constexpr std::string_view Heading =
    "# Von Sektorwerk geschrieben: die Backup-Kopien dieses Ordners. Eine Wiederherstellung\n"
    "# schreibt nur die hier verzeichneten Kopien zurueck. Bitte nicht von Hand aendern.\n"
    "# verzeichnis BYTES SHA-256: die Verzeichnisdatei (.dir), als der Satz begann\n"
    "# daten BYTES: die Datendatei (.img), als der Satz begann\n"
    "# neu BYTES SHA-256 BYTES: Verzeichnis- und Datendatei, wie der Satz sie hinterliess\n"
    "# kopie NAME BYTES SHA-256 START:SEKTOREN,...: eine Kopie und die Eintraege, aus denen\n"
    "#   sie stammt (Namen mit %XX fuer Leer-, Steuer- und Prozentzeichen)\n";
// A record far larger than any set's is not ours.
constexpr std::uint64_t LargestRecord = 64ULL << 20;

bool Escaped(unsigned char c) {
  return c <= ' ' || c == 0x7f || c == '%';
}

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
    if (i + 3 > text.size() ||
        std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr !=
            text.data() + i + 3) {
      return std::nullopt;
    }
    name += static_cast<char>(value);
    i += 2;
  }
  return name;
}

template <typename Number>
std::optional<Number> NumberOf(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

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

}  // namespace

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

bool SetRecord::Knows(const ArchiveState& state) const {
  // An import stopped before its directory took its name leaves the data file anywhere between
  // its length then and the length it was writing to; a restore puts the directory back before
  // it cuts the data file, and may be stopped between the two. The data file is never shorter
  // than the directory needs.
  std::uint64_t longest = imgLength;
  for (const ArchiveState& w : written) {
    longest = std::max(longest, w.imgLength);
  }
  const auto fits = [&](std::uint64_t needed) {
    return state.imgLength >= needed && state.imgLength <= longest;
  };
  if (state.dirLength == dirLength && state.dirHash == dirHash && fits(imgLength)) {
    return true;
  }
  return std::any_of(written.begin(), written.end(), [&](const ArchiveState& w) {
    return w.dirLength == state.dirLength && w.dirHash == state.dirHash && fits(w.imgLength);
  });
}

const RecordedCopy* SetRecord::Find(std::string_view name) const {
  const auto found = std::find_if(copies.begin(), copies.end(),
                                  [&](const RecordedCopy& copy) { return copy.name == name; });
  return found == copies.end() ? nullptr : &*found;
}

std::string SetRecordFileOf(const std::string& backupFolder) {
  return platform::PathRules::Host().Join(backupFolder, SetRecordName);
}

std::string FormatSetRecord(const SetRecord& record) {
  std::string text(record.written.empty() ? VersionLine : VersionLine2);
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
  for (const ArchiveState& state : record.written) {
    words({"neu ", std::to_string(state.dirLength), " ", platform::HexOf(state.dirHash), " ",
           std::to_string(state.imgLength), "\n"});
  }
  for (const RecordedCopy& copy : record.copies) {
    words({"kopie ", EscapeName(copy.name), " ", std::to_string(copy.length), " ",
           platform::HexOf(copy.hash), " "});
    for (std::size_t i = 0; i < copy.records.size(); ++i) {
      words({i == 0 ? "" : ",", std::to_string(copy.records[i].start), ":",
             std::to_string(copy.records[i].sectors)});
    }
    text += '\n';
  }
  return text;
}

std::optional<SetRecord> ParseSetRecord(std::string_view text, std::string& problem) {
  SetRecord record;
  bool sawDir = false;
  bool sawData = false;
  std::unordered_set<std::string> names;
  bool second = false;
  std::size_t at = 0;
  for (std::size_t number = 1; at < text.size(); ++number) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);  // an editor may have written Windows line ends
    }
    const auto wrong = [&](const std::string& what) {
      problem = "Zeile " + std::to_string(number) + ": " + what;
      return std::nullopt;
    };
    if (number == 1) {
      second = line == VersionLine2;
      if (line != VersionLine && !second) {
        return line.starts_with("Sektorwerk-Sicherungssatz ")
                   ? wrong("von einer neueren Version von Sektorwerk geschrieben")
                   : wrong("kein Backup-Satz von Sektorwerk");
      }
      continue;
    }
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) {
      continue;  // only blanks
    }
    if (words.front() == "verzeichnis" && words.size() == 3) {
      const auto length = NumberOf<std::uint64_t>(words[1]);
      const auto hash = platform::DigestOfHex(words[2]);
      if (!length || !hash || sawDir) {
        return wrong("unlesbare Angabe der Verzeichnisdatei");
      }
      record.dirLength = *length;
      record.dirHash = *hash;
      sawDir = true;
    } else if (words.front() == "daten" && words.size() == 2) {
      const auto length = NumberOf<std::uint64_t>(words[1]);
      if (!length || sawData) {
        return wrong("unlesbare Angabe der Datendatei");
      }
      record.imgLength = *length;
      sawData = true;
    } else if (words.front() == "neu" && words.size() == 4 && second) {
      const auto dirLength = NumberOf<std::uint64_t>(words[1]);
      const auto hash = platform::DigestOfHex(words[2]);
      const auto imgLength = NumberOf<std::uint64_t>(words[3]);
      if (!dirLength || !hash || !imgLength) {
        return wrong("unlesbare Angabe eines geschriebenen Verzeichnisses");
      }
      record.written.push_back({*dirLength, *hash, *imgLength});
    } else if (words.front() == "kopie" && words.size() == 5) {
      const auto name = UnescapeName(words[1]);
      const auto length = NumberOf<std::uint64_t>(words[2]);
      const auto hash = platform::DigestOfHex(words[3]);
      const auto records = RecordsOf(words[4]);
      if (!name || name->empty() || !length || !hash || !records || !names.insert(*name).second) {
        return wrong("unlesbare Angabe einer Backup-Kopie");
      }
      record.copies.push_back({*name, *length, *hash, *records});
    } else {
      return wrong("unbekannte Angabe");
    }
  }
  if (text.empty()) {
    problem = "leer";
    return std::nullopt;
  }
  if (!sawDir || !sawData || (second && record.written.empty())) {
    problem = "unvollständig";
    return std::nullopt;
  }
  return record;
}

std::unique_ptr<platform::StagedFile> StageSetRecord(const std::string& backupFolder,
                                                     const SetRecord& record,
                                                     platform::Disk& disk) {
  std::unique_ptr<platform::StagedFile> staged = disk.Stage(SetRecordFileOf(backupFolder));
  const std::string text = FormatSetRecord(record);
  staged->WriteAt(0, text.data(), text.size());
  return staged;
}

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
  if (status.length > LargestRecord) {
    throw platform::FileError::Damaged(path, "zu groß für einen Backup-Satz");
  }
  platform::FileStream file(disk, path, platform::OpenMode::ReadExisting);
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
