// The program's message box on Qt.
#pragma once

#include "platform/gui/MessageBox.h"

namespace sw::platform {

// The program's message box: centred on the screen at its final size, the caption given, no
// icon and a single OK button, which Enter and Esc also press; modal. Long lines break between
// words and inside a path only after a separator.
class MessageBoxPresenter : public MessagePresenter {
 public:
  void Present(const std::string& caption, const std::string& text) override;
  // The same box with the buttons "Ja" and "Nein", "Nein" the default and Esc's.
  bool Ask(const std::string& caption, const std::string& text) override;
};

}  // namespace sw::platform
