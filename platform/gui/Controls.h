// The controls the windows are made of, declared once; Qt and Win32 each implement them.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// The controls the windows are made of, named after their kinds. Each is a field of its
// window, made at its bounds (left, top, width, height in the parent's client pixels) inside a
// parent: a form's client area or a group box. No toolkit shows through: every control keeps
// its toolkit's side in a NativeControl, which each implementation defines, Qt 6 Widgets in
// platform/gui/qt (QtControls.h) and the native Win32 controls in platform/gui/win32
// (Win32Controls.h). The build takes one of them, in platform/gui/CMakeLists.txt: the Win32
// controls when it builds for Windows, Qt everywhere else; the windows and their tests are
// written once against this file. Texts are the program's 8-bit text throughout. Events are
// plain functions; an error raised in one reaches the standard error box. Every call is made on
// the UI thread, except Post.

namespace sw::platform {

struct NativeControl;

struct TRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

class TControl {
 public:
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  virtual ~TControl();

  // The field's name, by which the control can be found on screen.
  const std::string& Name() const noexcept { return name_; }
  TRect Bounds() const;
  void Move(int left, int top);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  // Whether the control is set to show (its parents may still hide it).
  bool Visible() const;
  void Show();
  void Hide();
  // Puts the control above its siblings (and a window in front of the others).
  virtual void BringToFront();
  // Paints the control now, with what it shows, instead of when the system gets to it.
  void Repaint();
  // Runs work later on the UI thread, in the order posted, in the same queue as the workers'
  // completion handlers (so a run's updates come before its end); at once when there is no
  // UI thread. Callable from any thread; the control must outlive the work.
  void Post(std::function<void()> work) const;

  NativeControl& Native() const noexcept { return *native_; }

 protected:
  TControl(std::string name, std::unique_ptr<NativeControl> native);

 private:
  std::string name_;
  std::unique_ptr<NativeControl> native_;
};

class TButton;

// A control that holds others: a form's client area or a group box.
class TWinControl : public TControl {
 protected:
  using TControl::TControl;
};

// A top-level window: a fixed client area, a single-line border that cannot be resized, a
// system menu, minimize and close box and no maximize box; the program's font and icon,
// button-face background; centred on the screen when first shown.
class TForm : public TWinControl {
 public:
  TForm(std::string name, const std::string& caption, int clientWidth, int clientHeight);
  ~TForm() override;

  std::string Caption() const;
  // Closes the window as its close box does: OnCloseQuery may keep it open. Only the
  // application's main window ends the program by closing; the others hide.
  void Close();
  // Shows the window (restored when minimized) in front of the others, with the focus on one of
  // its controls: the one that had it, when it still can take it, else the first of the tab
  // sequence that can (shown and enabled).
  void BringToFront() override;
  // The tab sequence of the window's controls, in order; the others take no part in it. Tab
  // and Shift+Tab go along it, past the controls that are hidden or disabled.
  void SetTabOrder(std::initializer_list<const TControl*> sequence);
  // The button that Escape presses, wherever the focus is in the window (nothing while the
  // button is disabled); none by default.
  void SetCancelButton(TButton* button) noexcept { cancelButton_ = button; }
  TButton* CancelButton() const noexcept { return cancelButton_; }

  // Each time the window changes from hidden to shown (not when it comes back from the task
  // bar).
  std::function<void()> OnShow;
  // Asked before the window closes; false keeps it open.
  std::function<bool()> OnCloseQuery;

 private:
  TButton* cancelButton_ = nullptr;
};

class TLabel : public TControl {
 public:
  // One line of text at the given bounds, whatever face the system gives the window's font: a
  // label keeps its bounds, and its text takes a smaller font only when it would be cut off.
  TLabel(TWinControl& parent, std::string name, TRect bounds, const std::string& caption);
  // A new text, under the same rule.
  void SetCaption(const std::string& caption);
  // A text that may run longer than the label, such as a list of folders: in the largest font
  // up to the window's whose line fits the label's height, cut at its end with "…" where it
  // would not fit its width.
  void SetShortenedCaption(const std::string& caption);
  // The label names control (a field or a list without a caption of its own): a screen reader
  // reads the label's text as that control's name, also after SetCaption.
  void Names(TControl& control);

 private:
  TControl* named_ = nullptr;
};

class TButton : public TControl {
 public:
  TButton(TWinControl& parent, std::string name, TRect bounds, const std::string& caption);
  // What a press of the button does; nothing while it is disabled.
  void Click();
  std::function<void()> OnClick;
};

class TCheckBox : public TControl {
 public:
  TCheckBox(TWinControl& parent, std::string name, TRect bounds, const std::string& caption);
  bool Checked() const;
  void SetChecked(bool checked);
  // After the mark has turned over, by a click or by SetChecked.
  std::function<void()> OnClick;
};

// A single-line field for a path: its text is the disk's 8-bit text, read back byte for byte as
// it was set.
class TEdit : public TControl {
 public:
  TEdit(TWinControl& parent, std::string name, TRect bounds);
  std::string Text() const;
  void SetText(const std::string& text);
  void Clear() { SetText({}); }
  // On every change of the text, typed or set.
  std::function<void()> OnChange;
};

class TGroupBox : public TWinControl {
 public:
  // It covers what lies below it: its background is filled.
  TGroupBox(TWinControl& parent, std::string name, TRect bounds, const std::string& caption);
};

class TMemo : public TControl {
 public:
  // Read-only, in the button face colour, without scroll bars.
  TMemo(TWinControl& parent, std::string name, TRect bounds, const std::vector<std::string>& lines);
};

enum class BarStyle { Smooth, Blocks };

class TProgressBar : public TControl {
 public:
  // Range 0 to 100, position 0, no text of its own.
  TProgressBar(TWinControl& parent, std::string name, TRect bounds, BarStyle style);
  int Min() const noexcept { return min_; }
  int Max() const noexcept { return max_; }
  // An empty range (0 to 0) shows an empty bar.
  void SetRange(int min, int max);
  int Position() const;
  void SetPosition(int position);

 private:
  int min_ = 0;
  int max_ = 100;
};

class TStatusBar : public TControl {
 public:
  // One simple panel, no size grip.
  TStatusBar(TWinControl& parent, std::string name, TRect bounds);
  std::string SimpleText() const;
  void SetSimpleText(const std::string& text);
};

// One line of a list box: its text and how far it is indented, with an optional icon.
enum class LineIcon { None, OpenFolder, ClosedFolder };
struct TListLine {
  std::string text;
  int level = 0;
  LineIcon icon = LineIcon::None;
};

enum class ListSelection { Single, Extended };

// A list of lines at a fixed item height. Extended selection: Shift selects a range, Ctrl adds
// or removes one line.
class TListBox : public TControl {
 public:
  TListBox(TWinControl& parent, std::string name, TRect bounds, int itemHeight,
           ListSelection selection);

  void SetLines(std::vector<TListLine> lines);
  const std::vector<TListLine>& Lines() const noexcept { return lines_; }
  int Count() const noexcept { return static_cast<int>(lines_.size()); }
  // The current line (-1 for none); setting it scrolls it into view.
  int ItemIndex() const;
  void SetItemIndex(int row);
  bool Selected(int row) const;
  void SetSelected(int row, bool selected);
  void ClearSelection();
  // A line opened by a double click or Enter.
  std::function<void(int row)> OnActivate;
  // From now on the list takes files and folders dragged onto it from the system's file
  // manager (as copies: the manager keeps them where they are), and nothing else.
  void AcceptFileDrops();
  // After such a drop has ended (the file manager waits for no question the handler asks):
  // the paths as the program's 8-bit text, converted as the system's dialogs' paths are, in
  // the order the system gives them.
  std::function<void(const std::vector<std::string>& paths)> OnDropFiles;

 private:
  std::vector<TListLine> lines_;
};

// A drop-down list to choose one of its items from.
class TComboBox : public TControl {
 public:
  TComboBox(TWinControl& parent, std::string name, TRect bounds);
  void SetItems(const std::vector<std::string>& items);
  int ItemIndex() const;
  // Marks an item (-1: none) without calling OnSelect.
  void SetItemIndex(int index);
  // An item chosen by the user.
  std::function<void(int index)> OnSelect;
};

}  // namespace sw::platform
