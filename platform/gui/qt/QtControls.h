// The Qt side of the controls: the widget behind each, for the Qt sources and the Qt tests.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/gui/Controls.h"
#include "platform/gui/ListView.h"
#include "platform/gui/Menu.h"
#include "platform/gui/OpenDialog.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;

// The Qt side of the controls: the widget behind each, for the Qt implementation and for tests
// that drive the Qt windows as a person would.

namespace sw::platform {

// A control's widget. A form's widget is its window; controls go into its client area.
struct NativeControl {
  NativeControl(QWidget* widget, QWidget* client);
  NativeControl(const NativeControl&) = delete;
  NativeControl& operator=(const NativeControl&) = delete;
  // Deletes the widget, unless its parent has done so already.
  ~NativeControl();

  QPointer<QWidget> widget;
  QPointer<QWidget> client;
  // A form's tab sequence.
  std::vector<QPointer<QWidget>> tabSequence;
};

// A menu bar, a menu on it (with the action that opens it) or an item of a menu.
struct NativeMenuItem {
  NativeMenuItem() = default;
  NativeMenuItem(const NativeMenuItem&) = delete;
  NativeMenuItem& operator=(const NativeMenuItem&) = delete;
  ~NativeMenuItem();

  QPointer<QMenuBar> bar;
  QPointer<QMenu> menu;
  QPointer<QAction> action;
};

namespace qt {

QWidget* Widget(const TControl& control);
// Where a form's or a group box's controls go.
QWidget* ClientArea(const TWinControl& parent);
QPushButton* Widget(const TButton& control);
QCheckBox* Widget(const TCheckBox& control);
QLineEdit* Widget(const TEdit& control);
QGroupBox* Widget(const TGroupBox& control);
QPlainTextEdit* Widget(const TMemo& control);
QProgressBar* Widget(const TProgressBar& control);
QStatusBar* Widget(const TStatusBar& control);
QListWidget* Widget(const TListBox& control);
QComboBox* Widget(const TComboBox& control);
QTableView* Widget(const TListView& control);
QMenuBar* Widget(const TMainMenu& menu);
// The menu a menu item opens, or null for a plain item.
QMenu* Menu(const TMenuItem& item);
QAction* Action(const TMenuItem& item);

// A filter in Qt's notation: the name, then the patterns in parentheses.
QString NameFilter(const FileFilter& filter);

}  // namespace qt
}  // namespace sw::platform
