// A seeded archive of game size: entries, slot lengths, names and replacement files.
#include "bench/ArchiveGenerator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "archive/DirRecord.h"

namespace sw::bench {
namespace {

// 64-bit, so that sector arithmetic never wraps.
constexpr std::uint64_t kSector = archive::SectorSize;
constexpr std::size_t kHeadBytes = 16;
constexpr std::uint32_t kMaxSectors = 400;
// A log-normal spread of slot lengths: median about 16 sectors, mean about 30.
constexpr double kLengthSigma = 1.1;
const double kLengthMu = std::log(30.0) - kLengthSigma * kLengthSigma / 2;

constexpr std::array kZones{"ind", "com", "sub", "lod", "nt", "cs", "hs", "mak", "dt", "ws"};
constexpr std::array kWords{
    "road",  "bridge", "ware",   "dock",  "tunnel", "block", "shop",  "church", "hospit",
    "cop",   "fence",  "lamp",   "tree",  "rail",   "crane", "tower", "garage", "subway",
    "park",  "pier",   "build",  "apart", "office", "sign",  "wall",  "roof",   "stair",
    "tank",  "pipe",   "barrel", "crate", "ped",    "car",   "taxi",  "bus",    "van",
    "train", "boat",   "plane",  "hotel", "bank",   "diner", "house", "shack",  "land",
    "hill",  "beach",  "sea",    "cliff", "gate",   "door",  "light", "pole",   "wire"};

// The generator's own draws, so that the archive depends on the seed alone.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : engine_(seed) {}
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
  bool Chance(unsigned percent) { return Below(100) < percent; }
  double Unit() { return static_cast<double>(engine_() >> 11U) * 0x1.0p-53; }
  double Normal() {
    const double u = 1.0 - Unit();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * Unit());
  }

 private:
  std::mt19937_64 engine_;
};

std::string Styled(std::string word, int style, bool first) {
  switch (style) {
    case 1:  // Capitalised
      if (first) {
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
      }
      break;
    case 2:  // CamelCase
      word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
      break;
    case 3:  // upper case
      for (char& c : word) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
      break;
    default:
      break;
  }
  return word;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// A stem of at most 19 characters, so that stem and extension fit 23.
std::string Stem(Draw& draw) {
  for (;;) {
    const int style = static_cast<int>(draw.Below(100) < 50 ? 0 : draw.Below(3) + 1);
    std::string stem;
    bool first = true;
    if (draw.Chance(35)) {
      stem += Styled(kZones[draw.Below(kZones.size())], style, first);
      first = false;
      if (draw.Chance(50)) {
        stem += '_';
      }
    }
    stem += Styled(kWords[draw.Below(kWords.size())], style, first);
    if (draw.Chance(30)) {
      if (draw.Chance(25)) {
        stem += '_';
      }
      stem += Styled(kWords[draw.Below(kWords.size())], style, false);
    }
    if (draw.Chance(75)) {
      char digits[8];
      if (draw.Chance(25)) {
        std::snprintf(digits, sizeof digits, "%02zu", draw.Below(100));
      } else {
        std::snprintf(digits, sizeof digits, "%zu", draw.Below(1000));
      }
      stem += digits;
    }
    if (stem.size() <= 19) {
      return stem;
    }
  }
}

// count names that differ from each other in more than case.
std::vector<std::string> UniqueNames(Draw& draw, std::size_t count) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  auto add = [&](std::string name) {
    if (names.size() < count && seen.insert(Lower(name)).second) {
      names.push_back(std::move(name));
    }
  };
  while (names.size() < count) {
    const std::string stem = Stem(draw);
    if (draw.Chance(45)) {
      // A model and its textures, as the game names them: the texture often in lower case.
      add(stem + ".dff");
      add((draw.Chance(60) ? Lower(stem) : stem) + ".txd");
    } else {
      add(stem + (draw.Chance(55) ? ".dff" : ".txd"));
    }
  }
  return names;
}

std::uint32_t SlotLength(Draw& draw, std::uint32_t maxSectors) {
  const double sectors = std::exp(kLengthMu + kLengthSigma * draw.Normal());
  return static_cast<std::uint32_t>(
      std::clamp(std::ceil(sectors), 1.0, static_cast<double>(std::min(maxSectors, kMaxSectors))));
}

std::string Head(const char* tag, std::uint32_t start) {
  char head[kHeadBytes + 1];
  std::snprintf(head, sizeof head, "%s%012u", tag, start);
  return std::string(head, kHeadBytes);
}

// Buffered writes of a whole file; fails loudly, since a short file would skew every figure.
class FileWriter {
 public:
  explicit FileWriter(const std::string& path)
      : path_(path), buffer_(1U << 20U), file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) {
      throw std::runtime_error("cannot create " + path);
    }
    std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
  }
  ~FileWriter() {
    if (file_ != nullptr) {
      std::fclose(file_);
    }
  }
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Later writes go to offset, which may be past the end written so far.
  void SeekTo(std::uint64_t offset) {
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
      throw std::runtime_error("cannot seek in " + path_);
    }
  }

  void Write(const void* bytes, std::size_t count) {
    if (std::fwrite(bytes, 1, count, file_) != count) {
      throw std::runtime_error("cannot write " + path_);
    }
  }
  // A head, then filler bytes up to count, taken from a fixed random block at a moving offset.
  void WriteFilled(const std::string& head, std::uint64_t count) {
    static const std::vector<unsigned char> filler = [] {
      std::vector<unsigned char> block(1U << 20U);
      std::mt19937 engine(7);
      for (unsigned char& b : block) {
        b = static_cast<unsigned char>(engine() >> 24U);
      }
      return block;
    }();
    const std::size_t headBytes = std::min<std::uint64_t>(head.size(), count);
    Write(head.data(), headBytes);
    count -= headBytes;
    while (count > 0) {
      const std::size_t n =
          std::min<std::uint64_t>(count, filler.size() - fillerOffset_ % filler.size());
      Write(filler.data() + fillerOffset_ % filler.size(), n);
      fillerOffset_ += n + 4093;  // a prime step, so that neighbouring slots differ
      count -= n;
    }
  }
  void Close() {
    if (std::fclose(std::exchange(file_, nullptr)) != 0) {
      throw std::runtime_error("cannot write " + path_);
    }
  }

 private:
  std::string path_;
  std::vector<char> buffer_;
  std::FILE* file_;
  std::uint64_t fillerOffset_ = 0;
};

// The data file with only the slots that get replacements written, and holes between them.
void WriteSparseData(const GeneratedArchive& archive) {
  FileWriter img(archive.img);
  for (const std::size_t index : archive.replaced) {
    const GeneratedEntry& e = archive.entries[index];
    img.SeekTo(e.start * kSector);
    img.WriteFilled(OriginalHead(e), e.length * kSector);
  }
  img.Close();
  std::filesystem::resize_file(archive.img, archive.DataBytes());
}

// Writes the data file, the directory and the replacement files of archive.entries.
void WriteFiles(const GeneratedArchive& archive, bool writeData = true, bool sparseData = false) {
  FileWriter dir(archive.dir);
  for (const GeneratedEntry& e : archive.entries) {
    const auto record = archive::TDirRecord::Of(e.start, e.length, e.name).Encode();
    dir.Write(record.data(), record.size());
  }
  dir.Close();
  if (!writeData) {
    return;
  }

  if (sparseData) {
    WriteSparseData(archive);
  } else {
    // Entries lie in directory order; the sectors of an emptied entry stay, as filler.
    FileWriter img(archive.img);
    std::uint64_t sector = 0;
    for (const GeneratedEntry& e : archive.entries) {
      if (e.start > sector) {
        img.WriteFilled({}, (e.start - sector) * kSector);
      }
      img.WriteFilled(OriginalHead(e), e.length * kSector);
      sector = std::max<std::uint64_t>(sector, std::uint64_t{e.start} + e.length);
    }
    img.Close();
  }

  std::filesystem::create_directories(archive.replacementFolder);
  for (const std::size_t index : archive.replaced) {
    const GeneratedEntry& e = archive.entries[index];
    FileWriter file((std::filesystem::path(archive.replacementFolder) / e.name).string());
    file.WriteFilled(Head("REPL", e.start), e.replacementBytes);
    file.Close();
  }
  if (!archive.largerSelection.empty()) {
    std::filesystem::create_directories(archive.largerFolder);
    for (const std::string& name : archive.largerSelection) {
      const GeneratedEntry& e = archive.Entry(name);
      FileWriter file((std::filesystem::path(archive.largerFolder) / e.name).string());
      file.WriteFilled(Head("REPL", e.start), e.largerBytes);
      file.Close();
    }
  }
  if (!archive.newEntries.empty()) {
    std::filesystem::create_directories(archive.newFolder);
    for (const GeneratedEntry& e : archive.newEntries) {
      FileWriter file((std::filesystem::path(archive.newFolder) / e.name).string());
      file.WriteFilled(Head("REPL", e.start), e.replacementBytes);
      file.Close();
    }
  }
}

GeneratedArchive EmptyArchive(const std::filesystem::path& folder) {
  GeneratedArchive archive;
  archive.img = (folder / "gta3.img").string();
  archive.dir = (folder / "gta3.dir").string();
  archive.replacementFolder = (folder / "replacements").string();
  return archive;
}

}  // namespace

std::uint64_t GeneratedArchive::DataBytes() const {
  std::uint64_t sectors = 0;
  for (const GeneratedEntry& e : entries) {
    sectors = std::max<std::uint64_t>(sectors, std::uint64_t{e.start} + e.length);
  }
  return sectors * kSector;
}

std::vector<std::string> GeneratedArchive::Selection(std::size_t count) const {
  if (count > replaced.size()) {
    throw std::invalid_argument("the archive has only " + std::to_string(replaced.size()) +
                                " entries with replacement files");
  }
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    names.push_back(entries[replaced[(2 * i + 1) * replaced.size() / (2 * count)]].name);
  }
  return names;
}

const GeneratedEntry& GeneratedArchive::Entry(const std::string& name) const {
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const GeneratedEntry& e) { return e.name == name; });
  if (found == entries.end()) {
    throw std::invalid_argument("no entry named " + name);
  }
  return *found;
}

GeneratedEntry& GeneratedArchive::Entry(const std::string& name) {
  return const_cast<GeneratedEntry&>(std::as_const(*this).Entry(name));
}

GeneratedArchive GenerateArchive(const std::filesystem::path& folder,
                                 const GeneratorOptions& options) {
  Draw draw(options.seed);
  const std::size_t few =
      options.entryCount >= 20 ? std::max<std::size_t>(1, options.entryCount / 1000) : 0;
  const std::vector<std::string> unique = UniqueNames(draw, options.entryCount - few);
  // A few names a second time, somewhere after their first place: each before the unique name
  // at its place "to".
  std::vector<std::pair<std::size_t, std::size_t>> again;  // (to, from)
  for (std::size_t i = 0; i < few; ++i) {
    const std::size_t from = draw.Below(unique.size() / 2);
    again.emplace_back(from + 1 + draw.Below(unique.size() - from - 1), from);
  }
  std::sort(again.begin(), again.end());
  std::vector<std::string> names;
  names.reserve(options.entryCount);
  auto next = again.begin();
  for (std::size_t i = 0; i < unique.size(); ++i) {
    for (; next != again.end() && next->first == i; ++next) {
      names.push_back(unique[next->second]);
    }
    names.push_back(unique[i]);
  }

  GeneratedArchive archive = EmptyArchive(folder);
  std::unordered_map<std::string, int> uses;
  std::uint32_t start = 0;
  for (std::string& name : names) {
    const std::uint32_t length = SlotLength(draw, options.maxSlotSectors);
    archive.entries.push_back(GeneratedEntry{name, start, length, 0});
    start += length;
    ++uses[name];
  }
  for (std::size_t i = 0; i < few; ++i) {
    archive.entries[draw.Below(archive.entries.size())].length = 0;
  }
  // Zero-length slots leave their sectors unused; the next entries keep their starts, as
  // an archive whose entry was emptied would.

  std::vector<std::size_t> eligible;
  for (std::size_t i = 0; i < archive.entries.size(); ++i) {
    if (archive.entries[i].length > 0 && uses[archive.entries[i].name] == 1) {
      eligible.push_back(i);
    }
  }
  const std::size_t count = std::min(options.replacementCount, eligible.size());
  for (std::size_t i = 0; i < count; ++i) {
    GeneratedEntry& e = archive.entries[eligible[i * eligible.size() / count]];
    const std::uint64_t slot = e.length * kSector;
    e.replacementBytes = slot / 2 + draw.Below(static_cast<std::size_t>(slot / 2) + 1);
    archive.replaced.push_back(eligible[i * eligible.size() / count]);
  }
  if (options.largerCount > 0) {
    // Drawn after everything else, so that the archive and the first folder are the same as
    // without larger files.
    archive.largerFolder = (folder / "larger").string();
    archive.largerSelection = archive.Selection(options.largerOf);
    for (const std::string& name : archive.largerSelection) {
      GeneratedEntry& e = archive.Entry(name);
      e.largerBytes = e.replacementBytes;
    }
    const std::size_t larger = std::min(options.largerCount, archive.largerSelection.size());
    for (std::size_t i = 0; i < larger; ++i) {
      GeneratedEntry& e = archive.Entry(
          archive.largerSelection[(2 * i + 1) * archive.largerSelection.size() / (2 * larger)]);
      // Past the slot by 1 to 3 sectors, mostly not in whole sectors.
      const std::uint64_t sectors = 1 + draw.Below(3);
      e.largerBytes = e.length * kSector + (sectors - 1) * kSector + 1 + draw.Below(kSector);
    }
  }
  if (options.newCount > 0) {
    // Drawn last, as the larger files are. "neu" is none of the words names are made of, so
    // no new name meets an entry's, whatever the case.
    archive.newFolder = (folder / "new").string();
    std::uint64_t sector = archive.DataBytes() / kSector;
    for (std::size_t i = 0; i < options.newCount; ++i) {
      const std::uint64_t sectors = 1 + draw.Below(4);
      // At least a head long, so that the check after an import finds the whole head.
      const std::uint64_t bytes =
          (sectors - 1) * kSector + kHeadBytes + draw.Below(kSector - kHeadBytes + 1);
      char name[32];
      std::snprintf(name, sizeof name, "neu_%04zu.txd", i);
      archive.newEntries.push_back(
          GeneratedEntry{name, static_cast<std::uint32_t>(sector), 0, bytes});
      sector += sectors;
    }
  }
  WriteFiles(archive, options.writeData, options.sparseData);
  return archive;
}

GeneratedArchive GenerateLargeEntryArchive(const std::filesystem::path& folder,
                                           std::uint64_t entryBytes) {
  const auto sectors = static_cast<std::uint32_t>((entryBytes + kSector - 1) / kSector);
  GeneratedArchive archive = EmptyArchive(folder);
  archive.entries = {GeneratedEntry{"small1.dff", 0, 4, 0},
                     GeneratedEntry{"Huge.txd", 4, sectors, std::uint64_t{sectors} * kSector},
                     GeneratedEntry{"small2.txd", 4 + sectors, 4, 0}};
  archive.replaced = {1};
  WriteFiles(archive);
  return archive;
}

std::string OriginalHead(const GeneratedEntry& entry) {
  return Head("ORIG", entry.start);
}

std::string SlotHead(const GeneratedArchive& archive, const GeneratedEntry& entry) {
  std::string head(kHeadBytes, '\0');
  std::FILE* file = std::fopen(archive.img.c_str(), "rb");
  if (file == nullptr) {
    throw std::runtime_error("cannot open " + archive.img);
  }
  const bool ok = std::fseek(file, static_cast<long>(entry.start * kSector), SEEK_SET) == 0 &&
                  std::fread(head.data(), 1, head.size(), file) == head.size();
  std::fclose(file);
  if (!ok) {
    throw std::runtime_error("cannot read the slot of " + entry.name);
  }
  return head;
}

std::string ReplacementHead(const GeneratedEntry& entry) {
  return Head("REPL", entry.start);
}

GeneratedArchive GenerateListedArchive(const std::filesystem::path& folder, std::size_t records) {
  std::filesystem::create_directories(folder);
  GeneratorOptions generator;
  generator.entryCount = records;
  generator.replacementCount = 0;
  generator.sparseData = true;
  return GenerateArchive(folder, generator);
}

}  // namespace sw::bench
