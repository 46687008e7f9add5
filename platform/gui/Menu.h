// A form's main menu: a bar of menus, each a list of items.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace sw::platform {

class TForm;
struct NativeMenuItem;

// A form's main menu: a bar of menus, each a list of items.
class TMainMenu {
 public:
  TMainMenu(TForm& form, std::string name);
  TMainMenu(const TMainMenu&) = delete;
  TMainMenu& operator=(const TMainMenu&) = delete;
  ~TMainMenu();

  const std::string& Name() const noexcept { return name_; }
  NativeMenuItem& Native() const noexcept { return *native_; }

 private:
  std::string name_;
  std::unique_ptr<NativeMenuItem> native_;
};

// A menu on the bar, or an item in such a menu.
class TMenuItem {
 public:
  TMenuItem(TMainMenu& bar, std::string name, const std::string& caption);
  TMenuItem(TMenuItem& menu, std::string name, const std::string& caption);
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;
  ~TMenuItem();

  const std::string& Name() const noexcept { return name_; }
  std::string Caption() const;
  // A checkable item of a menu shows a check mark or none, and choosing it turns the mark over.
  // Setting the mark runs no OnClick.
  void SetCheckable(bool checkable);
  bool Checked() const;
  void SetChecked(bool checked);
  // A disabled item is shown greyed and cannot be chosen.
  bool Enabled() const;
  void SetEnabled(bool enabled);
  // What choosing the item does: a checkable item's mark turns over, then OnClick runs; nothing
  // while it is disabled.
  void Click();
  std::function<void()> OnClick;

  NativeMenuItem& Native() const noexcept { return *native_; }

 private:
  std::string name_;
  std::unique_ptr<NativeMenuItem> native_;
};

}  // namespace sw::platform
