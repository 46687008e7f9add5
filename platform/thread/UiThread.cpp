// The installed UI thread, and its installation for as long as one lives.
#include "platform/thread/UiThread.h"

#include <atomic>

namespace sw::platform {
namespace {

// Read by worker threads as their runs end, hence atomic.
std::atomic<UiThread*> installed{nullptr};

}  // namespace

UiThread* InstalledUiThread() noexcept {
  return installed.load();
}

UiThreadInstallation::UiThreadInstallation(UiThread& uiThread) noexcept
    : previous_(installed.exchange(&uiThread)) {}

UiThreadInstallation::~UiThreadInstallation() {
  installed.store(previous_);
}

}  // namespace sw::platform
