// Arbitrary text as a backup set's record, which a user may have edited or a disk damaged: it
// is read as a record or refused with a reason, never more; a record that is read writes out as
// text that reads back the same, and holds only values a set of the program's can hold. Each
// text is tried as it is and with its last line made to match it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "jobs/SetRecord.h"
#include "platform/Sha256.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

bool Same(const sw::jobs::SetRecord& a, const sw::jobs::SetRecord& b) {
  if (a.dirLength != b.dirLength || a.dirHash != b.dirHash || a.imgLength != b.imgLength ||
      a.dataIdentity != b.dataIdentity || a.copies.size() != b.copies.size() ||
      a.written != b.written) {
    return false;
  }
  for (std::size_t i = 0; i < a.copies.size(); ++i) {
    const auto& x = a.copies[i];
    const auto& y = b.copies[i];
    if (x.name != y.name || x.length != y.length || x.hash != y.hash || x.records != y.records ||
        x.written != y.written) {
      return false;
    }
  }
  return true;
}

// The text with its last line made anew, as the program writes it: so that what follows is
// judged by its values, which a random change would hardly ever reach past the proof.
std::string Sealed(std::string text) {
  const std::size_t end = text.rfind("\nende ");
  if (end == std::string::npos) {
    return text;
  }
  text.erase(end + 1);
  sw::platform::Sha256 hash;
  hash.Update(text.data(), text.size());
  const auto lines = std::count(text.begin(), text.end(), '\n');
  return text + "ende " + std::to_string(lines) + " " + sw::platform::HexOf(hash.Finish()) + "\n";
}

void CheckOne(const std::string& text) {
  std::string problem;
  const auto record = sw::jobs::ParseSetRecord(text, problem);
  if (!record) {
    Check(!problem.empty(), "a refused record has no reason");
    return;
  }
  std::string again;
  const auto reread = sw::jobs::ParseSetRecord(sw::jobs::FormatSetRecord(*record), again);
  Check(reread.has_value(), "a record written out does not read back");
  Check(Same(*record, *reread), "a record written out reads back as another");
  for (const auto& copy : record->copies) {
    Check(sw::jobs::IsCopyName(copy.name) && !copy.records.empty(),
          "a copy whose name leads out of the backup folder, or without a record");
    for (const auto& r : copy.records) {
      Check(std::uint64_t{r.sectors} * 2048 == copy.length, "a copy of another length");
    }
  }
}

}  // namespace

// With SEKTORWERK_FUZZ_SEEDS set to a corpus folder, a record the program writes is put there
// first.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  const char* corpus = std::getenv("SEKTORWERK_FUZZ_SEEDS");
  if (corpus == nullptr) {
    return 0;
  }
  sw::jobs::SetRecord record;
  record.dirLength = 256;
  record.imgLength = 8192;
  record.dataIdentity = sw::platform::FileIdentity{2049, 123456};
  record.copies = {{"a.txd", 4096, {}, {{1, 2}}, sw::platform::Sha256Digest{}},
                   {"b c%.dff", 2048, {}, {{3, 1}, {5, 1}}}};
  std::ofstream(std::string(corpus) + "/seed-0", std::ios::binary)
      << sw::jobs::FormatSetRecord(record);
  // One of a set that grew the archive.
  record.written = {{320, {}, 12288}, {384, {}, 16384}};
  std::ofstream(std::string(corpus) + "/seed-1", std::ios::binary)
      << sw::jobs::FormatSetRecord(record);
  // One of the version before, which proved nothing.
  std::ofstream(std::string(corpus) + "/seed-2", std::ios::binary)
      << "Sektorwerk-Sicherungssatz 1\nverzeichnis 256 " << std::string(64, '0')
      << "\ndaten 8192\nkopie a.txd 4096 " << std::string(64, 'a') << " 1:2\n";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(input), size);
  CheckOne(text);
  CheckOne(Sealed(text));
  return 0;
}
