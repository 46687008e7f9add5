// Hostile directory bytes against the directory scan and both entry operations.
//
// Input: byte 0 sizes the data file, byte 1 picks the record whose name is wanted, byte 2 picks
// the replacement file's size; the rest is the directory file as it lies on disk. Each run checks
// the outcome against a model built from the same bytes: which records match, what a backup copy
// holds, what the data file holds after the replacement, and that nothing lands outside the
// target folder. Memory stays bounded whatever the records claim: the operations never size a
// buffer by a record.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "archive/DirRecord.h"
#include "archive/DirectoryScan.h"
#include "archive/EntryOperations.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/PathRules.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using sw::archive::TDirRecord;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void Check(bool ok, const char* what) {
  if (!ok) {
    Fail(what);
  }
}

fs::path MakeWorkFolder() {
  std::string pattern = (fs::temp_directory_path() / "sektorwerk-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    Fail("cannot create the work folder");
  }
  return pattern;
}

// One folder per fuzzing process, removed when it ends.
const fs::path& WorkFolder() {
  static const fs::path folder = MakeWorkFolder();
  static const bool cleanup = [] {
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(WorkFolder(), ignored);
    });
    return true;
  }();
  (void)cleanup;
  return folder;
}

// count bytes of the file at offset; fewer at its end.
std::string ReadAt(const fs::path& path, std::uint64_t offset, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

std::vector<TDirRecord> DecodeAll(const std::string& dir) {
  std::vector<TDirRecord> records;
  std::array<unsigned char, TDirRecord::Size> bytes{};
  for (std::size_t at = 0; at + TDirRecord::Size <= dir.size(); at += TDirRecord::Size) {
    std::memcpy(bytes.data(), dir.data() + at, bytes.size());
    records.push_back(TDirRecord::Decode(bytes));
  }
  return records;
}

bool Matches(const TDirRecord& r, const std::string& wanted) {
  return sw::archive::NameAsMatched(r.NameAsRead()) == wanted;
}

void CheckScan(const std::string& img, const std::vector<TDirRecord>& records,
               const std::string& wanted, bool partialRecord) {
  std::vector<sw::archive::MatchedRecord> seen;
  bool failed = false;
  try {
    sw::archive::ScanDirectory(img, wanted,
                               [&](const sw::archive::MatchedRecord& m) { seen.push_back(m); });
  } catch (const sw::platform::FileError& e) {
    Check(e.Operation() == sw::platform::FileOp::Read, "scan failed other than by reading");
    failed = true;
  }
  Check(failed == partialRecord, "scan error does not follow the partial record");
  std::size_t next = 0;
  for (const TDirRecord& r : records) {
    if (!Matches(r, wanted)) {
      continue;
    }
    Check(next < seen.size(), "scan missed a matching record");
    const auto& m = seen[next++];
    Check(m.byteStart == r.ByteStart() && m.slotBytes == r.SlotBytes() &&
              m.nameAsRead == r.NameAsRead(),
          "scan handed a record other than the one on disk");
  }
  Check(next == seen.size(), "scan handed a record that does not match");
}

void CheckExtract(const std::string& img, const std::string& data,
                  const std::vector<TDirRecord>& records, const std::string& wanted,
                  bool partialRecord, const fs::path& out) {
  std::error_code ignored;
  fs::remove_all(out, ignored);
  fs::create_directory(out);
  bool failed = false;
  try {
    sw::archive::ExtractEntry(img, wanted, out.string());
  } catch (const sw::platform::FileError&) {
    failed = true;
  }
  // The model: the records in order, until the first that must fail. A copy that the data
  // file cuts short holds the whole blocks that could be read, then the read error ends it.
  std::map<std::string, std::string> expected;
  bool mustFail = partialRecord;
  for (const TDirRecord& r : records) {
    if (!Matches(r, wanted) || r.SlotBytes() == 0) {
      continue;
    }
    const std::string name = sw::archive::TargetName(r.NameAsRead());
    if (!sw::platform::PathRules::Host().IsPlainFileName(name)) {
      mustFail = true;
      break;
    }
    if (r.ByteStart() + r.SlotBytes() > data.size()) {
      const std::uint64_t block =
          std::min<std::uint64_t>(r.SlotBytes(), sw::platform::CopyBlockSize);
      const std::uint64_t there = r.ByteStart() < data.size() ? data.size() - r.ByteStart() : 0;
      expected[name] =
          data.substr(static_cast<std::size_t>(std::min<std::uint64_t>(r.ByteStart(), data.size())),
                      static_cast<std::size_t>(there / block * block));
      mustFail = true;
      break;
    }
    expected[name] = data.substr(static_cast<std::size_t>(r.ByteStart()),
                                 static_cast<std::size_t>(r.SlotBytes()));
  }
  Check(failed == mustFail, "extract error does not follow the records");
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    Check(entry.is_regular_file(), "extract made something other than a file");
    const auto it = expected.find(entry.path().filename().string());
    Check(it != expected.end(), "extract made a file no record names");
    Check(sw::test::ReadBytes(entry.path()) == it->second, "a backup copy differs from its slot");
    ++files;
  }
  Check(files == expected.size(), "extract left out a record's copy");
  // Nothing outside the target folder.
  std::size_t others = 0;
  for (const auto& entry : fs::directory_iterator(WorkFolder())) {
    (void)entry;
    ++others;
  }
  Check(others == 4, "extract wrote outside its target folder");
}

struct SlotWrite {
  std::uint64_t at;
};

void CheckReplace(const std::string& img, const std::string& data, const std::string& source,
                  const fs::path& sourcePath, const std::vector<TDirRecord>& records,
                  const std::string& wanted, bool partialRecord) {
  bool failed = false;
  bool tooBig = false;
  try {
    sw::archive::ReplaceEntry(img, sourcePath.string(), wanted);
  } catch (const sw::platform::FileError& e) {
    failed = true;
    tooBig = e.Error().kind == sw::platform::DiskError::TooLarge;
  }
  if (tooBig) {
    return;  // an offset beyond what the file system takes; the error is the right outcome
  }
  Check(failed == partialRecord, "replace error does not follow the partial record");
  std::vector<SlotWrite> writes;
  std::uint64_t size = data.size();
  for (const TDirRecord& r : records) {
    if (Matches(r, wanted) && r.SlotBytes() != 0 && source.size() <= r.SlotBytes()) {
      writes.push_back({r.ByteStart()});
      if (!source.empty()) {
        size = std::max<std::uint64_t>(size, r.ByteStart() + source.size());
      }
    }
  }
  Check(fs::file_size(img) == size, "the data file has the wrong length");
  // What [from, from + count) of the data file must hold: the old bytes (nothing past the old
  // end), then every write that reaches into it, in order.
  const auto checkRange = [&](std::uint64_t from, std::size_t count) {
    std::string expected(count, '\0');
    if (from < data.size()) {
      data.copy(expected.data(), std::min<std::size_t>(count, data.size() - from), from);
    }
    for (const SlotWrite& w : writes) {
      const std::uint64_t begin = std::max(w.at, from);
      const std::uint64_t end = std::min(w.at + source.size(), from + count);
      if (begin < end) {
        source.copy(expected.data() + (begin - from), end - begin, begin - w.at);
      }
    }
    expected.resize(std::min<std::uint64_t>(count, size > from ? size - from : 0));
    Check(ReadAt(img, from, count) == expected, "the data file holds wrong bytes after replace");
  };
  checkRange(0, data.size());
  for (const SlotWrite& w : writes) {
    checkRange(w.at, source.size());
  }
}

std::string Record(std::uint32_t start, std::uint32_t length, const std::string& name) {
  return sw::test::DirectoryBytes({{name, start, length, ""}});
}

// Starting points that reach the interesting paths sooner than random bytes: duplicate names,
// padded names, names that are no file name, slots past the data file's end, far starts, empty
// slots and a trailing partial record.
void WriteSeeds(const fs::path& corpus) {
  const std::string seeds[] = {
      std::string("\x07\x00\x05", 3) + Record(0, 1, "a.txd") + Record(1, 2, "b.dff") +
          Record(3, 1, "a.txd") + Record(4, 1, "c.txd  ..") + Record(5, 1, ".."),
      std::string("\x0f\x01\x08", 3) + Record(5, 4, "x.col") + Record(0xFFFFFFF0U, 1, "x.col") +
          Record(1, 0, "x.col") + Record(2, 1, std::string(24, 'n')) + "tail!",
      std::string("\x03\x00\x04", 3) + Record(1, 1, " \x01pad\t") + Record(2, 1, "dir/name") +
          Record(0, 0x00200000U, "pad"),
  };
  int n = 0;
  for (const std::string& seed : seeds) {
    sw::test::WriteBytes(corpus / ("seed-" + std::to_string(n++)), seed);
  }
}

}  // namespace

// With SEKTORWERK_FUZZ_SEEDS set to a corpus folder, the seeds are written there first.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  if (const char* corpus = std::getenv("SEKTORWERK_FUZZ_SEEDS")) {
    WriteSeeds(corpus);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
  if (size < 3) {
    return 0;
  }
  const fs::path& work = WorkFolder();
  const fs::path imgPath = work / "gta3.img";
  const fs::path dirPath = work / "gta3.dir";
  const fs::path sourcePath = work / "source.bin";
  const fs::path out = work / "out";

  const std::size_t dataBytes = (input[0] & 7U) * 2048U + ((input[0] & 8U) != 0 ? 100U : 0U);
  const std::string data = sw::test::Pattern(dataBytes, 1);
  // Sizes around sector ends, where a slot just takes a file or just refuses it.
  constexpr std::array<std::size_t, 12> sourceSizes{0,    1,    100,  2047, 2048, 2049,
                                                    4095, 4096, 4097, 6144, 6145, 8192};
  const std::string source = sw::test::Pattern(sourceSizes[input[2] % sourceSizes.size()], 2);
  const std::string dir(reinterpret_cast<const char*>(input) + 3, size - 3);
  const std::vector<TDirRecord> records = DecodeAll(dir);
  const bool partialRecord = dir.size() % TDirRecord::Size != 0;
  std::string wanted = "none";
  if (!records.empty() && input[1] != 0xFF) {
    wanted =
        std::string(sw::archive::NameAsMatched(records[input[1] % records.size()].NameAsRead()));
  }

  sw::test::WriteBytes(imgPath, data);
  sw::test::WriteBytes(dirPath, dir);
  sw::test::WriteBytes(sourcePath, source);
  const std::string img = imgPath.string();

  CheckScan(img, records, wanted, partialRecord);
  CheckExtract(img, data, records, wanted, partialRecord, out);
  CheckReplace(img, data, source, sourcePath, records, wanted, partialRecord);
  Check(sw::test::ReadBytes(dirPath) == dir, "the directory file changed");
  return 0;
}
