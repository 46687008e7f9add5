// What is on the disk and what is not yet, kept per file and folder, and laid out at reboot.
#include "tests/support/CrashDisk.h"

#include <functional>
#include <random>
#include <system_error>
#include <utility>

#include "platform/FileError.h"
#include "tests/support/TempFolder.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// The index tells files apart only within one volume, so both numbers form the key.
std::pair<std::uint64_t, std::uint64_t> Key(const platform::FileIdentity& identity) {
  return {identity.volume, identity.index};
}

// The key of name inside the folder whose key is folder; the root's key is empty.
std::string ChildKey(const std::string& folder, const std::string& name) {
  // So "a.txd" in the root has the key "a.txd", and in the folder "models" the key "models/a.txd".
  if (folder.empty()) {
    return name;
  }
  std::string key = folder;
  key += '/';
  key += name;
  return key;
}

}  // namespace

// Replays the unsynced name changes over the synced names in their order, so the last change to a
// name wins. onDisk itself stays as it was, since only SyncFolder may advance it.
std::map<std::string, CrashDisk::Entry> CrashDisk::Folder::Now() const {
  std::map<std::string, Entry> now = onDisk;
  for (const NameChange& change : since) {
    if (change.entry) {
      now[change.name] = *change.entry;
    } else {
      now.erase(change.name);
    }
  }
  return now;
}

// The root is made absolute and normal here, the same form KeyOf gives a path before it compares
// the two.
CrashDisk::CrashDisk(const fs::path& root, platform::Disk& inner)
    : StackedDisk(inner), root_(fs::absolute(root).lexically_normal()) {
  Snapshot();
}

// Works on the text of the path alone, so the file may be gone already. With the root /t/d, the
// path /t/d/models/a.txd gives "models/a.txd", /t/d gives "", and /t/x becomes "../x" and gives
// none.
std::optional<std::string> CrashDisk::KeyOf(const fs::path& path) const {
  const fs::path relative = fs::absolute(path).lexically_normal().lexically_relative(root_);
  const std::string text = relative.generic_string();
  // The test is for "../" with its slash, so a name such as "..a" directly below the root still
  // counts as inside.
  if (text.empty() || text == ".." || text.rfind("../", 0) == 0) {
    return std::nullopt;
  }
  return text == "." ? std::string() : text;
}

// Rebuilds the whole record from the files below the root, each taken as synced with nothing
// pending. It takes the mutex itself, so the caller must not hold it. nextFile_ runs on, so old
// content keys are not given out again.
void CrashDisk::Snapshot() {
  const std::lock_guard lock(mutex_);
  files_.clear();
  folders_.clear();
  byIdentity_.clear();
  staged_.clear();
  const std::function<void(const fs::path&, const std::string&)> walk =
      [&](const fs::path& folder, const std::string& key) {
        // This reference stays good while the recursion adds folders, because a std::map does not
        // move its elements.
        Folder& entries = folders_[key];
        for (const auto& item : fs::directory_iterator(folder)) {
          const std::string name = item.path().filename().string();
          const std::string child = ChildKey(key, name);
          // Links are left out, so the walk cannot follow one out of the root or round in a
          // circle, and a reboot does not lay them out again.
          if (item.is_directory() && !item.is_symlink()) {
            entries.onDisk[name] = Entry{true, 0};
            walk(item.path(), child);
          } else if (item.is_regular_file() && !item.is_symlink()) {
            const std::uint64_t id = nextFile_++;
            files_[id].onDisk = ReadBytes(item.path());
            entries.onDisk[name] = Entry{false, id};
            platform::EntryStatus status;
            if (!Inner().Status(item.path(), false, status)) {
              byIdentity_[Key(status.identity)] = id;
            }
          }
        }
      };
  walk(root_, "");
}

// The count starts at 1, so a cutAt_ of 0 means no cut. With cutAt_ at 3, operations 1 and 2 pass
// and 3, 4 and later ones fail, as the count only grows until Reboot resets it.
platform::SystemError CrashDisk::Before(platform::DiskOp /*op*/, const fs::path& /*path*/) {
  const std::uint64_t n = ++counted_;
  const std::uint64_t at = cutAt_;
  if (at != 0 && n >= at) {
    cut_ = true;
    return {platform::DiskError::Io, 0};
  }
  return {};
}

// Gives the content key of an open file: by object for a staged file, otherwise by identity, and a
// new key with an empty record for a file not met before. The caller holds the mutex.
std::uint64_t CrashDisk::FileOf(platform::DiskFile& file) {
  if (const auto staged = staged_.find(&file); staged != staged_.end()) {
    return staged->second;
  }
  const auto key = Key(file.Identity());
  const auto found = byIdentity_.find(key);
  if (found != byIdentity_.end()) {
    return found->second;
  }
  const std::uint64_t id = nextFile_++;
  files_[id];
  byIdentity_[key] = id;
  return id;
}

// Adds an unsynced change to the names of the path's parent folder; none as entry takes the name
// away. Paths outside the root are ignored. The caller holds the mutex.
void CrashDisk::Name(const fs::path& path, std::optional<Entry> entry) {
  const std::optional<std::string> folder = KeyOf(path.parent_path());
  if (!folder || !KeyOf(path)) {
    return;
  }
  folders_[*folder].since.push_back({path.filename().string(), entry});
}

// Looks the name up as the running program sees it, unsynced changes included, and not as a reboot
// would find it. The caller holds the mutex.
std::optional<CrashDisk::Entry> CrashDisk::Named(const fs::path& path) const {
  const std::optional<std::string> folder = KeyOf(path.parent_path());
  if (!folder) {
    return std::nullopt;
  }
  const auto found = folders_.find(*folder);
  if (found == folders_.end()) {
    return std::nullopt;
  }
  const std::map<std::string, Entry> now = found->second.Now();
  const auto entry = now.find(path.filename().string());
  return entry == now.end() ? std::nullopt : std::optional<Entry>(entry->second);
}

void CrashDisk::Wrote(platform::DiskFile& file, std::uint64_t offset, const void* buffer,
                      std::size_t count) {
  if (!KeyOf(file.Path())) {
    return;
  }
  const std::lock_guard lock(mutex_);
  // The bytes are copied, since they are needed until Synced or Reboot, long after the caller's
  // buffer may have gone.
  files_[FileOf(file)].since.push_back(
      {offset, std::string(static_cast<const char*>(buffer), count), std::nullopt});
}

void CrashDisk::Truncated(platform::DiskFile& file, std::uint64_t length) {
  if (!KeyOf(file.Path())) {
    return;
  }
  const std::lock_guard lock(mutex_);
  files_[FileOf(file)].since.push_back({0, {}, length});
}

namespace {

// Applies one recorded change. Writing "XY" at 3 into "abcd" gives "abcXY"; writing it at 6 first
// grows the content to 8 bytes, leaving zeros at 4 and 5. A truncation may also lengthen, and
// fills with zeros too.
void ApplyWrite(std::string& content, std::uint64_t offset, const std::string& bytes,
                std::optional<std::uint64_t> truncateTo) {
  if (truncateTo) {
    content.resize(static_cast<std::size_t>(*truncateTo));
    return;
  }
  const auto at = static_cast<std::size_t>(offset);
  if (content.size() < at + bytes.size()) {
    content.resize(at + bytes.size(), '\0');
  }
  content.replace(at, bytes.size(), bytes);
}

}  // namespace

// Moves the pending writes into the synced content, in order because later ones may overlap
// earlier ones. The file's name is not synced by this: until SyncFolder runs on its folder, a
// reboot can still lose a new file.
void CrashDisk::Synced(platform::DiskFile& file) {
  if (!KeyOf(file.Path())) {
    return;
  }
  const std::lock_guard lock(mutex_);
  File& content = files_[FileOf(file)];
  for (const Write& write : content.since) {
    ApplyWrite(content.onDisk, write.offset, write.bytes, write.truncateTo);
  }
  content.since.clear();
}

// The final name becomes an unsynced change that points at the staged content. What the name stood
// for before keeps its own key, so a reboot that drops the change brings the old content back.
void CrashDisk::Committed(platform::StagedFile& file) {
  const std::lock_guard lock(mutex_);
  Name(file.Path(), Entry{false, FileOf(file)});
}

std::unique_ptr<platform::DiskFile> CrashDisk::Open(const fs::path& path, platform::OpenMode mode) {
  std::unique_ptr<platform::DiskFile> file = StackedDisk::Open(path, mode);
  const std::lock_guard lock(mutex_);
  staged_.erase(file.get());  // an object where a staged file was before is none
  if (mode != platform::OpenMode::CreateReadWrite || !KeyOf(path)) {
    return file;
  }
  const std::optional<Entry> named = Named(path);
  const std::uint64_t id = FileOf(*file);
  // A name that already stands for this content needs no change; only the content is emptied
  // below.
  if (!named || named->file != id) {
    Name(path, Entry{false, id});
  }
  files_[id].since.push_back({0, {}, 0});  // created empty, or emptied
  return file;
}

// No name is recorded until Committed, so a reboot does not lay out a staged file that was cut off
// before then.
std::unique_ptr<platform::StagedFile> CrashDisk::Stage(const fs::path& finalPath) {
  std::unique_ptr<platform::StagedFile> file = StackedDisk::Stage(finalPath);
  const std::lock_guard lock(mutex_);
  // Known by the object from here on: a file's identity need not survive its naming (under
  // wine the volume number does not).
  staged_[file.get()] = nextFile_++;
  files_[staged_[file.get()]];
  return file;
}

std::unique_ptr<platform::DiskLock> CrashDisk::Lock(const fs::path& path) {
  // The lock file is no part of what the jobs keep; a reboot leaves none.
  return StackedDisk::Lock(path);
}

// Syncs the names directly in this folder only; neither the contents of its files nor the names in
// its subfolders become durable.
void CrashDisk::SyncFolder(const fs::path& folder) {
  StackedDisk::SyncFolder(folder);
  const std::optional<std::string> key = KeyOf(folder);
  if (!key && fs::absolute(folder).lexically_normal() != root_) {
    return;
  }
  const std::lock_guard lock(mutex_);
  Folder& entries = folders_[key.value_or(std::string())];
  entries.onDisk = entries.Now();
  entries.since.clear();
}

platform::SystemError CrashDisk::Renamed(const fs::path& from, const fs::path& to,
                                         platform::SystemError error) {
  if (!error) {
    const std::lock_guard lock(mutex_);
    if (const std::optional<Entry> entry = Named(from)) {
      // A rename is two changes. In one folder a reboot may keep just the first and show both
      // names; across two folders it may keep either without the other. The content key goes
      // along, and with it the file's pending writes.
      Name(to, entry);
      Name(from, std::nullopt);
    }
  }
  return error;
}

platform::SystemError CrashDisk::RenameNoReplace(const fs::path& from, const fs::path& to) {
  return Renamed(from, to, StackedDisk::RenameNoReplace(from, to));
}

platform::SystemError CrashDisk::RenameOver(const fs::path& from, const fs::path& to) {
  return Renamed(from, to, StackedDisk::RenameOver(from, to));
}

platform::SystemError CrashDisk::Delete(const fs::path& path) {
  const platform::SystemError error = StackedDisk::Delete(path);
  if (!error) {
    const std::lock_guard lock(mutex_);
    // Only the name goes. The content stays in files_, since a reboot may drop this change and
    // need it again.
    Name(path, std::nullopt);
  }
  return error;
}

platform::SystemError CrashDisk::CreateFolder(const fs::path& path) {
  const platform::SystemError error = StackedDisk::CreateFolder(path);
  if (!error) {
    const std::lock_guard lock(mutex_);
    if (const std::optional<std::string> key = KeyOf(path)) {
      // A fresh record, so that names from an earlier folder at this path do not show up in the
      // new one.
      folders_[*key] = Folder{};
      Name(path, Entry{true, 0});
    }
  }
  return error;
}

platform::SystemError CrashDisk::RemoveFolder(const fs::path& path) {
  const platform::SystemError error = StackedDisk::RemoveFolder(path);
  if (!error) {
    const std::lock_guard lock(mutex_);
    Name(path, std::nullopt);
  }
  return error;
}

void CrashDisk::Lay(const std::string& folder, std::optional<unsigned> seed, unsigned& draws,
                    std::map<std::uint64_t, fs::path>& aside) {
  // Each folder draws from its own generator: with seed 5 the root uses 5, the next folder visited
  // 6, and so on. The same record and seed thus give the same layout again.
  std::mt19937 random(seed.value_or(0) + draws++);
  const Folder& here = folders_[folder];
  std::map<std::string, Entry> kept = here.onDisk;
  if (seed) {
    // A first part of the folder's name changes, in their order.
    const std::size_t count =
        std::uniform_int_distribution<std::size_t>(0, here.since.size())(random);
    for (std::size_t i = 0; i < count; ++i) {
      const NameChange& change = here.since[i];
      if (change.entry) {
        kept[change.name] = *change.entry;
      } else {
        kept.erase(change.name);
      }
    }
  }
  for (const auto& [name, entry] : kept) {
    const std::string key = ChildKey(folder, name);
    const fs::path path = root_ / key;
    if (entry.folder) {
      fs::create_directory(path);
      Lay(key, seed, draws, aside);
      continue;
    }
    // The first name laid out for a content gets the original file. A second name for it, as after
    // half a rename, finds nothing aside and becomes a new file with its own identity.
    if (const auto kept = aside.find(entry.file); kept != aside.end()) {
      fs::rename(kept->second, path);
      aside.erase(kept);
    }
    const File& file = files_[entry.file];
    std::string content = file.onDisk;
    if (seed) {
      for (const Write& write : file.since) {
        // Each write is drawn by itself, so a later one can survive an earlier one. If only a
        // write at 10 is kept for an empty file, ApplyWrite puts ten zeros before it.
        if (std::bernoulli_distribution(0.5)(random)) {
          ApplyWrite(content, write.offset, write.bytes, write.truncateTo);
        }
      }
    }
    // A file moved back is rewritten too, because it still holds the unsynced bytes from before
    // the reboot.
    WriteBytes(path, content);
  }
}

void CrashDisk::Reboot(std::optional<unsigned> seed) {
  {
    const std::lock_guard lock(mutex_);
    // The files the disk knows are moved aside, one for each content, so that the reboot can
    // lay each out as itself again.
    const fs::path stash = root_.parent_path() / ("." + root_.filename().string() + ".reboot");
    // The stash lies beside the root and not in it, so emptying the root below leaves it alone.
    fs::create_directory(stash);
    std::map<std::uint64_t, fs::path> aside;
    std::vector<std::pair<fs::path, fs::path>> moves;
    for (const auto& item : fs::recursive_directory_iterator(root_)) {
      platform::EntryStatus status;
      if (!item.is_regular_file() || item.is_symlink() ||
          Inner().Status(item.path(), false, status)) {
        continue;
      }
      const auto known = byIdentity_.find(Key(status.identity));
      // Only one file is kept aside for a content. A file whose identity is not known is deleted
      // with the rest, and Lay writes it anew if the record names it.
      if (known != byIdentity_.end() && !aside.contains(known->second)) {
        aside[known->second] = stash / std::to_string(known->second);
        moves.emplace_back(item.path(), aside[known->second]);
      }
    }
    // The renames wait until the walk is over, because changing the tree under a running directory
    // iterator gives no reliable listing.
    for (const auto& [from, to] : moves) {
      fs::rename(from, to);
    }
    for (const auto& item : fs::directory_iterator(root_)) {
      fs::remove_all(item.path());
    }
    unsigned draws = 0;
    Lay("", seed, draws, aside);
    fs::remove_all(stash);
  }
  // Runs after the block has released the mutex, which Snapshot locks itself; locking it twice on
  // one thread would not work.
  Snapshot();
  cutAt_ = 0;
  counted_ = 0;
  cut_ = false;
}

}  // namespace sw::test
