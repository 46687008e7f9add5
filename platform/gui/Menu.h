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
  // What choosing the item does.
  void Click();
  std::function<void()> OnClick;

  NativeMenuItem& Native() const noexcept { return *native_; }

 private:
  std::string name_;
  std::unique_ptr<NativeMenuItem> native_;
};

}  // namespace sw::platform
