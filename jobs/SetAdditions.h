// What one import added to its backup set, taken away again when the import wrote no slot.
#pragma once

#include <string>
#include <vector>

#include "jobs/ImportPlan.h"
#include "platform/Disk.h"

namespace sw::jobs {

// What one import added to its backup set: the copies it named, the record it wrote, the
// directory backup file and the folder it made. Unless the run wrote a slot (Keep), all of it
// is taken away again when this ends, also when an error ends the run: the copies first, then
// the directory backup file (it never stands without the record, or it would pass for a set of
// an earlier version), then the record (put back as it was, or deleted), then the folder. None
// of it holds an original byte the archive does not still hold.
class SetAdditions {
 public:
  SetAdditions(const ImportPlan& plan, platform::Disk& disk) : plan_(plan), disk_(disk) {}
  ~SetAdditions();
  SetAdditions(const SetAdditions&) = delete;
  SetAdditions& operator=(const SetAdditions&) = delete;

  void MadeFolder() noexcept { folder_ = true; }
  void WroteRecord() noexcept { record_ = true; }
  void MadeDirBackup() noexcept { dirBackup_ = true; }
  void NamedCopy(const std::string& name) { copies_.push_back(name); }
  // The run wrote a slot (or may have): everything stays.
  void Keep() noexcept { keep_ = true; }

 private:
  void Undo() noexcept;

  const ImportPlan& plan_;
  platform::Disk& disk_;
  bool folder_ = false;
  bool record_ = false;
  bool dirBackup_ = false;
  std::vector<std::string> copies_;
  bool keep_ = false;
};

}  // namespace sw::jobs
