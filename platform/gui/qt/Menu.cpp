// The main menu on Qt 6 Widgets: a menu bar above the form's client area.
#include "platform/gui/Menu.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include "platform/gui/Controls.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/qt/QtControls.h"
#include "platform/gui/qt/Text.h"

namespace sw::platform {

NativeMenuItem::~NativeMenuItem() {
  // Each deletes what it made, unless its owner on the Qt side has done so already. A menu's
  // action goes with the menu.
  delete bar.data();
  if (menu != nullptr) {
    delete menu.data();
  } else {
    delete action.data();
  }
}

TMainMenu::TMainMenu(TForm& form, std::string name)
    : name_(std::move(name)), native_(std::make_unique<NativeMenuItem>()) {
  QWidget* window = qt::Widget(form);
  auto* bar = new QMenuBar(window);
  bar->setObjectName(QString::fromStdString(name_));
  window->layout()->setMenuBar(bar);
  window->layout()->activate();
  native_->bar = bar;
}

TMainMenu::~TMainMenu() = default;

TMenuItem::TMenuItem(TMainMenu& bar, std::string name, const std::string& caption)
    : name_(std::move(name)), native_(std::make_unique<NativeMenuItem>()) {
  QMenu* menu = qt::Widget(bar)->addMenu(ToQString(caption));
  menu->setObjectName(QString::fromStdString(name_));
  native_->menu = menu;
  native_->action = menu->menuAction();
}

TMenuItem::TMenuItem(TMenuItem& menu, std::string name, const std::string& caption)
    : name_(std::move(name)), native_(std::make_unique<NativeMenuItem>()) {
  QAction* action = qt::Menu(menu)->addAction(ToQString(caption));
  action->setObjectName(QString::fromStdString(name_));
  native_->action = action;
  QObject::connect(action, &QAction::triggered, action, [this] {
    if (OnClick) {
      Guarded(OnClick)();
    }
  });
}

TMenuItem::~TMenuItem() = default;

std::string TMenuItem::Caption() const {
  return ToText(native_->action->text());
}

void TMenuItem::SetCheckable(bool checkable) {
  native_->action->setCheckable(checkable);
}

bool TMenuItem::Checked() const {
  return native_->action->isChecked();
}

void TMenuItem::SetChecked(bool checked) {
  native_->action->setChecked(checked);
}

bool TMenuItem::Enabled() const {
  return native_->action->isEnabled();
}

void TMenuItem::SetEnabled(bool enabled) {
  native_->action->setEnabled(enabled);
}

// A checkable action turns its mark over before it reports the trigger; a disabled one ignores
// it.
void TMenuItem::Click() {
  native_->action->trigger();
}

namespace qt {

QMenuBar* Widget(const TMainMenu& menu) {
  return menu.Native().bar;
}
QMenu* Menu(const TMenuItem& item) {
  return item.Native().menu;
}
QAction* Action(const TMenuItem& item) {
  return item.Native().action;
}

}  // namespace qt
}  // namespace sw::platform
