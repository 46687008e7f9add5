// The main menu on Win32: a menu bar on the form's window.
#include "platform/gui/Menu.h"

#include <windows.h>

#include "platform/gui/Controls.h"
#include "platform/gui/win32/Win32Controls.h"

namespace sw::platform {

NativeMenuItem::~NativeMenuItem() {
  // The bar is the window's and goes with it; a menu on the bar goes with the bar.
  if (nextId == &ownIds && menu != nullptr && IsWindow(owner) && GetMenu(owner) == menu) {
    SetMenu(owner, nullptr);
    DestroyMenu(menu);
  }
}

TMainMenu::TMainMenu(TForm& form, std::string name)
    : name_(std::move(name)), native_(std::make_unique<NativeMenuItem>()) {
  native_->owner = win32::Window(form);
  native_->menu = CreateMenu();
  native_->nextId = &native_->ownIds;
  SetMenu(native_->owner, native_->menu);
  win32::FitClientArea(form.Native());
}

TMainMenu::~TMainMenu() = default;

TMenuItem::TMenuItem(TMainMenu& bar, std::string name, const std::string& caption)
    : name_(std::move(name)), native_(std::make_unique<NativeMenuItem>()) {
  NativeMenuItem& parent = bar.Native();
  native_->owner = parent.owner;
  native_->nextId = parent.nextId;
  native_->caption = caption;
  native_->menu = CreatePopupMenu();
  AppendMenuW(parent.menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(native_->menu),
              win32::Widen(caption).c_str());
  DrawMenuBar(native_->owner);
}

TMenuItem::TMenuItem(TMenuItem& menu, std::string name, const std::string& caption)
    : name_(std::move(name)), native_(std::make_unique<NativeMenuItem>()) {
  NativeMenuItem& parent = menu.Native();
  native_->owner = parent.owner;
  native_->nextId = parent.nextId;
  native_->caption = caption;
  native_->id = (*native_->nextId)++;
  AppendMenuW(parent.menu, MF_STRING, native_->id, win32::Widen(caption).c_str());
  // The form finds the item of a command by its data.
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_DATA;
  info.dwItemData = reinterpret_cast<ULONG_PTR>(native_.get());
  SetMenuItemInfoW(parent.menu, native_->id, FALSE, &info);
  native_->onClick = [this] {
    if (OnClick) {
      OnClick();
    }
  };
}

TMenuItem::~TMenuItem() = default;

std::string TMenuItem::Caption() const {
  return native_->caption;
}

void TMenuItem::Click() {
  if (native_->onClick) {
    native_->onClick();
  }
}

}  // namespace sw::platform
