// Arbitrary text as a backup set's record, which a user may have edited or a disk damaged: it
// is read as a record or refused with a reason, never more, and a record that is read writes
// out as text that reads back the same.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "jobs/SetRecord.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

bool Same(const sw::jobs::SetRecord& a, const sw::jobs::SetRecord& b) {
  if (a.dirLength != b.dirLength || a.dirHash != b.dirHash || a.imgLength != b.imgLength ||
      a.copies.size() != b.copies.size() || a.written != b.written) {
    return false;
  }
  for (std::size_t i = 0; i < a.copies.size(); ++i) {
    const auto& x = a.copies[i];
    const auto& y = b.copies[i];
    if (x.name != y.name || x.length != y.length || x.hash != y.hash || x.records != y.records) {
      return false;
    }
  }
  return true;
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
  record.copies = {{"a.txd", 4096, {}, {{1, 2}}}, {"b c%.dff", 2048, {}, {{3, 1}, {5, 1}}}};
  std::ofstream(std::string(corpus) + "/seed-0", std::ios::binary)
      << sw::jobs::FormatSetRecord(record);
  // One of a set that grew the archive.
  record.written = {{320, {}, 12288}, {384, {}, 16384}};
  std::ofstream(std::string(corpus) + "/seed-1", std::ios::binary)
      << sw::jobs::FormatSetRecord(record);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(input), size);
  std::string problem;
  const auto record = sw::jobs::ParseSetRecord(text, problem);
  if (!record) {
    Check(!problem.empty(), "a refused record has no reason");
    return 0;
  }
  std::string again;
  const auto reread = sw::jobs::ParseSetRecord(sw::jobs::FormatSetRecord(*record), again);
  Check(reread.has_value(), "a record written out does not read back");
  Check(Same(*record, *reread), "a record written out reads back as another");
  for (const auto& copy : record->copies) {
    Check(!copy.name.empty() && !copy.records.empty(), "a copy without a name or a record");
  }
  return 0;
}
