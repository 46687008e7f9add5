// The Win32 message loop the application and the nested event loops run.
#pragma once

#include <functional>

namespace sw::platform::win32 {

// Takes and dispatches the UI thread's messages (the dialog keys of the window they are for
// included) until done() holds after one of them, or until the program is told to quit; a
// quit is passed on to the loop outside. Whether it ended by a quit.
bool HandleMessagesUntil(const std::function<bool()>& done);

// Dispatches the messages that are waiting in the same way, and returns; a quit is left for the
// loop outside.
void HandlePendingMessages();

}  // namespace sw::platform::win32
