// The hook through which a worker reaches the UI thread, installed by the GUI layer.
#pragma once

#include <functional>

namespace sw::platform {

// The thread the windows live on, as the GUI layer offers it. The core knows no toolkit: a
// worker hands its completion handler to the UI thread through this hook only. With none
// installed there is no UI thread, and the handler runs on the thread that waits for the run.
class UiThread {
 public:
  virtual ~UiThread() = default;
  UiThread() = default;
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  // Whether the calling thread is the UI thread.
  virtual bool IsCurrent() const = 0;
  // Queues call to run on the UI thread and returns at once, from any thread.
  virtual void Post(std::function<void()> call) = 0;
};

// The installed UI thread, or null.
UiThread* InstalledUiThread() noexcept;

// Installs a UI thread for as long as it lives (the previous one comes back after it). Not to
// be changed while a run is going.
class UiThreadInstallation {
 public:
  explicit UiThreadInstallation(UiThread& uiThread) noexcept;
  ~UiThreadInstallation();
  UiThreadInstallation(const UiThreadInstallation&) = delete;
  UiThreadInstallation& operator=(const UiThreadInstallation&) = delete;

 private:
  UiThread* previous_;
};

}  // namespace sw::platform
