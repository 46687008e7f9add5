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
#include "archive/GameReading.h"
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

// Hands each record of the directory a run that grows the archive writes, in order, to put: every
// record as it is, but that each grown entry has its new slot, each moved one is preceded by a
// guard at its old slot and followed by one of no length, and the new entries follow the last
// record, each after a guard of no length where the game would otherwise read it in one go
// with the streamed record before it. Each new entry's place in the directory goes to placed.
template <typename Put, typename Placed>
void WalkGrownDirectory(platform::DiskFile& directory, const ImportPlan& plan, const Put& put,
                        const Placed& placed) {
  // The grown entries by their record's place in the directory, with their guards' numbers.
  struct Grown {
    const NamePlan* plan;
    std::uint64_t guard;
  };
  std::unordered_map<std::uint64_t, Grown> byIndex;
  std::vector<const NamePlan*> added;
  std::uint64_t guard = plan.nextGuard;
  for (const NamePlan& name : plan.names) {
    if (!name.Writes() || !name.growth) {
      continue;
    }
    if (name.growth->added) {
      added.push_back(&name);
    } else {
      byIndex.emplace(name.GameRecord()->index, Grown{&name, guard});
      guard += name.growth->guarded ? 2 : 0;
    }
  }
  // The game reads streamed records that follow each other in one go, from the first: the end
  // of the last non-empty one since a record it does not stream.
  std::optional<std::uint64_t> chain;
  std::uint64_t index = 0;
  const auto emit = [&](const archive::TDirRecord& record) {
    if (archive::GameStreams(record.NameAsRead())) {
      if (record.length != 0) {
        chain = std::uint64_t{record.start} + record.length;
      }
    } else {
      chain.reset();
    }
    put(record.Encode());
    ++index;
  };
  const auto named = [](const unsigned char* field) {
    archive::TDirRecord record = archive::TDirRecord::Of(0, 0, "");
    std::copy_n(field, archive::TDirRecord::NameSize, record.name.begin());
    return record;
  };
  // Where the guard of no length after an entry moved again goes: to its new end.
  std::optional<std::uint32_t> guardAfter;
  archive::WalkRecords(directory, [&](const archive::RecordInPlace& record) {
    const std::optional<std::uint32_t> after = std::exchange(guardAfter, std::nullopt);
    const unsigned char* field = record.Bytes() + archive::TDirRecord::NameOffset;
    const auto found = byIndex.find(record.Index());
    if (found == byIndex.end()) {
      archive::TDirRecord same = named(field);
      same.start = record.Start();
      same.length = record.Length();
      if (after && record.Length() == 0 &&
          GuardNumber(archive::NameAsMatched(record.NameAsRead()))) {
        same.start = *after;
      }
      emit(same);
      return;
    }
    const Growth& growth = *found->second.plan->growth;
    if (growth.guarded) {
      emit(
          archive::TDirRecord::Of(record.Start(), record.Length(), GuardName(found->second.guard)));
    }
    archive::TDirRecord grown = named(field);  // the name field as it was
    grown.start = growth.start;
    grown.length = growth.sectors;
    emit(grown);
    if (growth.guarded) {
      emit(archive::TDirRecord::Of(growth.start + growth.sectors, 0,
                                   GuardName(found->second.guard + 1)));
    } else {
      guardAfter = growth.start + growth.sectors;
    }
  });
  for (const NamePlan* name : added) {
    const Growth& growth = *name->growth;
    if (chain && *chain != growth.start && archive::GameStreams(name->name)) {
      emit(archive::TDirRecord::Of(growth.start, 0, GuardName(guard++)));
    }
    placed(*name, index);
    emit(archive::TDirRecord::Of(growth.start, growth.sectors, name->name));
  }
}

}  // namespace

std::unique_ptr<platform::StagedFile> StageGrownDirectory(platform::DiskFile& directory,
                                                          const ImportPlan& plan,
                                                          platform::Disk& disk,
                                                          ArchiveState& state) {
  state.imgLength = plan.dataLength;
  for (const NamePlan& name : plan.names) {
    if (name.Writes() && name.growth) {
      state.imgLength =
          std::max(state.imgLength, (std::uint64_t{name.growth->start} + name.growth->sectors) *
                                        archive::SectorSize);
    }
  }
  std::unique_ptr<platform::StagedFile> staged = disk.Stage(directory.Path());
  platform::Sha256 hash;
  RecordWriter out(*staged, hash);
  WalkGrownDirectory(
      directory, plan, [&](const auto& record) { out.Put(record); },
      [](const NamePlan& /*name*/, std::uint64_t /*index*/) {});
  out.Flush();
  state.dirLength = out.Written();
  state.dirHash = hash.Finish();
  return staged;
}

std::vector<NewEntryPlace> NewEntryPlaces(platform::DiskFile& directory, const ImportPlan& plan) {
  std::vector<NewEntryPlace> places;
  WalkGrownDirectory(
      directory, plan, [](const auto& /*record*/) {},
      [&](const NamePlan& name, std::uint64_t index) {
        places.push_back({name.name, index});
      });
  return places;
}

}  // namespace sw::jobs
