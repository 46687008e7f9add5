// The directory a growing run writes: every record as it was, the grown ones at their new slots
// between their guards.
#include "jobs/GrownDirectory.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "archive/DirRecord.h"
#include "archive/RecordWalk.h"
#include "jobs/GrowthRules.h"
#include "platform/Sha256.h"

namespace sw::jobs {
namespace {

// Records written out a buffer at a time.
class RecordWriter {
 public:
  RecordWriter(platform::DiskFile& file, platform::Sha256& hash) : file_(file), hash_(hash) {}
  void Put(const std::array<unsigned char, archive::TDirRecord::Size>& record) {
    Put(record.data());
  }
  void Put(const unsigned char* record) {
    buffer_.insert(buffer_.end(), record, record + archive::TDirRecord::Size);
    if (buffer_.size() >= 65536) {
      Flush();
    }
  }
  void Flush() {
    file_.WriteAt(written_, buffer_.data(), buffer_.size());
    hash_.Update(buffer_.data(), buffer_.size());
    written_ += buffer_.size();
    buffer_.clear();
  }
  std::uint64_t Written() const { return written_; }

 private:
  platform::DiskFile& file_;
  platform::Sha256& hash_;
  std::vector<unsigned char> buffer_;
  std::uint64_t written_ = 0;
};

}  // namespace

std::unique_ptr<platform::StagedFile> StageGrownDirectory(platform::DiskFile& directory,
                                                          const ImportPlan& plan,
                                                          platform::Disk& disk,
                                                          ArchiveState& state) {
  // The grown entries by their record's place in the directory, with their guards' numbers.
  struct Grown {
    const NamePlan* plan;
    std::uint64_t guard;
  };
  std::unordered_map<std::uint64_t, Grown> byIndex;
  std::uint64_t guard = plan.nextGuard;
  state.imgLength = plan.dataLength;
  for (const NamePlan& name : plan.names) {
    if (!name.Writes() || !name.growth) {
      continue;
    }
    byIndex.emplace(name.GameRecord()->index, Grown{&name, guard});
    guard += name.growth->guarded ? 2 : 0;
    state.imgLength =
        std::max(state.imgLength,
                 (std::uint64_t{name.growth->start} + name.growth->sectors) * archive::SectorSize);
  }

  std::unique_ptr<platform::StagedFile> staged = disk.Stage(directory.Path());
  platform::Sha256 hash;
  RecordWriter out(*staged, hash);
  // Where the guard of no length after an entry moved again goes: to its new end.
  std::optional<std::uint32_t> guardAfter;
  archive::WalkRecords(directory, [&](const archive::RecordInPlace& record) {
    const std::optional<std::uint32_t> after = std::exchange(guardAfter, std::nullopt);
    const auto found = byIndex.find(record.Index());
    if (found == byIndex.end()) {
      if (after && record.Length() == 0 &&
          GuardNumber(archive::NameAsMatched(record.NameAsRead()))) {
        archive::TDirRecord moved = archive::TDirRecord::Of(*after, 0, "");
        std::copy_n(record.Bytes() + archive::TDirRecord::NameOffset, archive::TDirRecord::NameSize,
                    moved.name.begin());
        out.Put(moved.Encode());
        return;
      }
      out.Put(record.Bytes());
      return;
    }
    const NamePlan& name = *found->second.plan;
    const Growth& growth = *name.growth;
    const std::string_view field(
        reinterpret_cast<const char*>(record.Bytes()) + archive::TDirRecord::NameOffset,
        archive::TDirRecord::NameSize);
    if (growth.guarded) {
      out.Put(
          archive::TDirRecord::Of(record.Start(), record.Length(), GuardName(found->second.guard))
              .Encode());
    }
    archive::TDirRecord grown = archive::TDirRecord::Of(growth.start, growth.sectors, "");
    std::copy(field.begin(), field.end(), grown.name.begin());  // the name field as it was
    out.Put(grown.Encode());
    if (growth.guarded) {
      out.Put(archive::TDirRecord::Of(growth.start + growth.sectors, 0,
                                      GuardName(found->second.guard + 1))
                  .Encode());
    } else {
      guardAfter = growth.start + growth.sectors;
    }
  });
  out.Flush();
  state.dirLength = out.Written();
  state.dirHash = hash.Finish();
  return staged;
}

}  // namespace sw::jobs
