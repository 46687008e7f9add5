// What every control does alike, whatever the toolkit beneath it.
#include "platform/gui/Controls.h"

#include <utility>

#include "platform/thread/UiThread.h"

namespace sw::platform {

void TControl::Post(std::function<void()> work) const {
  if (UiThread* ui = InstalledUiThread()) {
    ui->Post(std::move(work));
  } else {
    work();
  }
}

}  // namespace sw::platform
