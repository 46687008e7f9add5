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
  native_->parent = parent.menu;
  native_->place = static_cast<UINT>(GetMenuItemCount(parent.menu));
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
  native_->parent = parent.menu;
  native_->place = static_cast<UINT>(GetMenuItemCount(parent.menu));
  AppendMenuW(parent.menu, MF_STRING, native_->id, win32::Widen(caption).c_str());
  // The form finds the item of a command by its data.
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_DATA;
  info.dwItemData = reinterpret_cast<ULONG_PTR>(native_.get());
  SetMenuItemInfoW(parent.menu, native_->id, FALSE, &info);
  // The system turns no mark over by itself: the form's WM_COMMAND handling comes here.
  native_->onClick = [this] {
    if (native_->checkable) {
      SetChecked(!Checked());
    }
    if (OnClick) {
      OnClick();
    }
  };
}

TMenuItem::~TMenuItem() = default;

std::string TMenuItem::Caption() const {
  return native_->caption;
}

void TMenuItem::SetCheckable(bool checkable) {
  native_->checkable = checkable;
}

bool TMenuItem::Checked() const {
  return (GetMenuState(native_->parent, native_->place, MF_BYPOSITION) & MF_CHECKED) != 0;
}

void TMenuItem::SetChecked(bool checked) {
  CheckMenuItem(native_->parent, native_->place,
                MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool TMenuItem::Enabled() const {
  return (GetMenuState(native_->parent, native_->place, MF_BYPOSITION) &
          (MF_GRAYED | MF_DISABLED)) == 0;
}

void TMenuItem::SetEnabled(bool enabled) {
  EnableMenuItem(native_->parent, native_->place,
                 MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
  if (native_->menu != nullptr) {
    DrawMenuBar(native_->owner);  // a menu on the bar: the bar shows it greyed
  }
}

void TMenuItem::Click() {
  if (Enabled() && native_->onClick) {
    native_->onClick();
  }
}

}  // namespace sw::platform
