// The window tests' scene, and workers held at a gate until a test lets them go.
#include "tests/ui/WindowScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "archive/DirRecord.h"
#include "platform/gui/DirectoryListBox.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/Screen.h"

namespace sw::ui::test {
namespace {

// A worker whose job waits at a gate first.
template <class Worker>
class Gated : public Worker {
 public:
  // The inputs' type is a template parameter so that one wrapper serves all three workers. The
  // gate is kept by reference and has to outlive the worker.
  template <class Inputs>
  Gated(Gate& gate, Inputs inputs, jobs::RunRecord& record, jobs::ProgressSink& progress)
      : Worker(std::move(inputs), record, progress), gate_(gate) {}
  // Ends the thread while this object is still whole. Execute is overridden here and uses gate_,
  // and both are gone once the base class's destructor runs.
  ~Gated() override { this->EndThread(); }
  Gated(const Gated&) = delete;
  Gated& operator=(const Gated&) = delete;

 protected:
  void Execute() override {
    gate_.Wait();
    Worker::Execute();
  }

 private:
  Gate& gate_;
};

}  // namespace

SectorSlots WindowScene::Slots(const std::string& name) const {
  using sw::archive::TDirRecord;
  const std::string directory = sw::test::ReadBytes(archive.dir);
  SectorSlots slots;
  // The file is read anew on each call. A trailing piece shorter than a record is ignored: two and
  // a half records give two rounds.
  for (std::size_t at = 0; at + TDirRecord::Size <= directory.size(); at += TDirRecord::Size) {
    std::array<unsigned char, TDirRecord::Size> bytes{};
    std::copy_n(directory.begin() + static_cast<std::ptrdiff_t>(at), bytes.size(), bytes.begin());
    const TDirRecord record = TDirRecord::Decode(bytes);
    // Does not stop at the first match, so a name entered twice gives two slots and an unknown
    // name gives none.
    if (record.NameAsRead() == name) {
      slots.emplace_back(record.start, record.length);
    }
  }
  return slots;
}

int MenuPlace(const platform::TMainMenu& bar, int menu, const std::string& caption) {
  const Names captions = sw::test::MenuCaptions(bar, menu);
  const auto found = std::find(captions.begin(), captions.end(), caption);
  // A fatal assertion is not possible in a function that returns a value. After a failure the
  // result is the number of items, one past the last place.
  EXPECT_NE(found, captions.end()) << "no menu item \"" << caption << "\"";
  return static_cast<int>(found - captions.begin());
}

Names AllNames(const fs::path& folder) {
  return sw::test::NamesIn(folder);
}

void OpenFolder(TForm1& form, const fs::path& folder) {
  platform::TDirectoryListBox& list = form.DirectoryListBox1;
  list.SetDirectory(folder.parent_path());
  for (int row = 0; row < list.Count(); ++row) {
    if (list.FolderAt(row) == folder) {
      list.SetItemIndex(row);
      sw::test::PressEnter(list);
      // Opening the folder refills the list, so the row numbers of this loop no longer apply. If
      // no row matched, the check below fails.
      break;
    }
  }
  ASSERT_EQ(list.Directory(), folder);
}

void Select(platform::TFileListBox& list, const Names& names) {
  list.ClearSelection();
  for (int row = 0; row < list.Count(); ++row) {
    const std::string& name = list.Names()[static_cast<std::size_t>(row)];
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      list.SetSelected(row, true);
    }
  }
  // Fails when a name is not in the list. Names must not repeat: the same name given twice selects
  // one row but counts as two.
  ASSERT_EQ(list.SelectedNames().size(), names.size());
}

bool WaitForRun(const TForm1& form) {
  return sw::test::SpinUntil([&] { return !form.Running(); });
}

bool WaitForRun(const TForm2& form) {
  return sw::test::SpinUntil([&] { return !form.Running(); });
}

bool WaitForRun(const TForm3& form) {
  return sw::test::SpinUntil([&] { return !form.Running(); });
}

void Gate::Open() {
  {
    // The flag changes under the mutex so that a waiter cannot miss the notification between
    // testing it and going to sleep.
    const std::lock_guard lock(mutex_);
    open_ = true;
  }
  opened_.notify_all();
}

void Gate::Wait() {
  std::unique_lock lock(mutex_);
  // The condition is tested first, so a gate already open lets everyone through at once. There is
  // no time limit: a held worker goes on only after Open.
  opened_.wait(lock, [this] { return open_; });
}

std::unique_ptr<jobs::Importer> TestForm1::CreateImporter(jobs::ImportInputs inputs) {
  // Counts the request before choosing a worker, so replaced and real ones are counted alike.
  ++WorkersMade;
  if (MakeWorker) {
    return MakeWorker(std::move(inputs), Record, Progress());
  }
  return TForm1::CreateImporter(std::move(inputs));
}

std::unique_ptr<jobs::backupper> TestForm2::CreateBackupper(jobs::RestoreInputs inputs) {
  ++WorkersMade;
  if (MakeWorker) {
    return MakeWorker(std::move(inputs), Record, Progress());
  }
  return TForm2::CreateBackupper(std::move(inputs));
}

void TestForm1::HoldRunsAt(Gate& gate) {
  // Takes the place of any MakeWorker set before. The gate is captured by reference and must live
  // as long as runs can be started.
  MakeWorker = [&gate](jobs::ImportInputs inputs, jobs::RunRecord& record,
                       jobs::ProgressSink& progress) {
    return std::make_unique<Gated<jobs::Importer>>(gate, std::move(inputs), record, progress);
  };
}

void TestForm2::HoldRunsAt(Gate& gate) {
  MakeWorker = [&gate](jobs::RestoreInputs inputs, jobs::RunRecord& record,
                       jobs::ProgressSink& progress) {
    return std::make_unique<Gated<jobs::backupper>>(gate, std::move(inputs), record, progress);
  };
}

std::unique_ptr<jobs::Extractor> TestForm3::CreateExtractor(jobs::ExtractInputs inputs) {
  ++WorkersMade;
  // This window has no replaceable factory, only the gate: without one the real extractor is made.
  if (gate_ != nullptr) {
    return std::make_unique<Gated<jobs::Extractor>>(*gate_, std::move(inputs), Record, Progress());
  }
  return TForm3::CreateExtractor(std::move(inputs));
}

void TestForm3::HoldRunsAt(Gate& gate) {
  // Affects only workers made from now on; a run already started keeps the worker it has.
  gate_ = &gate;
}

}  // namespace sw::ui::test
