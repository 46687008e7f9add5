// The controls on Qt 6 Widgets.
#include "platform/gui/Controls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/gui/MessageBox.h"
#include "platform/gui/TextFit.h"
#include "platform/gui/qt/ClassicFont.h"
#include "platform/gui/qt/FileDropFilter.h"
#include "platform/gui/qt/ListItemDelegate.h"
#include "platform/gui/qt/QtControls.h"
#include "platform/gui/qt/ScreenPlacement.h"
#include "platform/gui/qt/Text.h"

namespace sw::platform {
namespace {

// A form's window: tells the form when it is shown and asks it before it closes.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(TForm& form) : form_(form) {}

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    // A window coming back from the task bar is no new showing.
    if (event->spontaneous()) {
      return;
    }
    // Only the first showing places the window; one hidden and shown again stays where the user
    // moved it.
    if (!centred_) {
      centred_ = true;
      // The menu bar knows its height only once it is shown; the window takes its final size
      // before it is placed.
      layout()->invalidate();
      layout()->activate();
      CentreOnScreen(*this);
    }
    // Runs at each showing by the program, after the window has its final size and place.
    if (form_.OnShow) {
      Guarded(form_.OnShow)();
    }
  }

  // Escape that no control of the window took presses its cancel button, as in a dialog.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        form_.CancelButton() != nullptr) {
      // The key counts as handled even when the button is disabled and its click does nothing.
      form_.CancelButton()->Click();
      return;
    }
    QWidget::keyPressEvent(event);
  }

  void closeEvent(QCloseEvent* event) override {
    bool mayClose = true;
    if (form_.OnCloseQuery) {
      // Refusal is set before the handler runs: if it raises, Guarded shows the error, the
      // assignment is skipped and the window stays open. Without a handler the window may close.
      mayClose = false;
      Guarded([&] { mayClose = form_.OnCloseQuery(); })();
    }
    if (mayClose) {
      QWidget::closeEvent(event);
    } else {
      event->ignore();
    }
  }

 private:
  TForm& form_;
  bool centred_ = false;
};

// Places a new widget and wraps it as both the control's widget and its client area; only a form
// has a separate client area.
template <class Widget>
std::unique_ptr<NativeControl> Made(Widget* widget, TRect bounds) {
  widget->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  return std::make_unique<NativeControl>(widget, widget);
}

// The cast is unchecked. It holds because each control's constructor makes the very widget type
// that its qt::Widget overload below asks for; change the two together.
template <class Widget>
Widget* As(const TControl& control) {
  return static_cast<Widget*>(control.Native().widget.data());
}

}  // namespace

NativeControl::NativeControl(QWidget* widget, QWidget* client) : widget(widget), client(client) {}

// Qt deletes child widgets along with their parent. The guarded pointer is null by then, and the
// delete does nothing, so controls and their form may go in either order.
NativeControl::~NativeControl() {
  delete widget.data();
}

// TControl

TControl::TControl(std::string name, std::unique_ptr<NativeControl> native)
    : name_(std::move(name)), native_(std::move(native)) {
  native_->widget->setObjectName(QString::fromStdString(name_));
}

TControl::~TControl() = default;

// The position is relative to the parent's client area; for a form it is on the screen, without
// the window's frame.
TRect TControl::Bounds() const {
  const QRect r = native_->widget->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

void TControl::Move(int left, int top) {
  native_->widget->move(left, top);
}

bool TControl::Enabled() const {
  return native_->widget->isEnabled();
}

void TControl::SetEnabled(bool enabled) {
  native_->widget->setEnabled(enabled);
}

bool TControl::Visible() const {
  const QWidget* widget = native_->widget;
  // For a control inside a window this asks whether it would show once its parent does, so a
  // control on a form not yet shown still counts as visible. A window answers whether it is shown
  // itself.
  return widget->isWindow() ? widget->isVisible() : widget->isVisibleTo(widget->parentWidget());
}

void TControl::Show() {
  native_->widget->show();
}

void TControl::Hide() {
  native_->widget->hide();
}

void TControl::BringToFront() {
  native_->widget->raise();
}

void TControl::Repaint() {
  native_->widget->repaint();
}

// TForm

namespace {

// Builds the window and, inside a layout without margins, the client area that the controls become
// children of.
std::unique_ptr<NativeControl> MakeForm(TForm& form, const std::string& caption, int clientWidth,
                                        int clientHeight) {
  auto* window = new FormWindow(form);
  window->setWindowTitle(ToQString(caption));
  // CustomizeWindowHint turns off the system's default title bar buttons, so that just those named
  // here appear and the maximize box is left out.
  window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint);
  // Child widgets inherit this font unless they set one of their own, as the labels do.
  window->setFont(ClassicFont());
  // Only the main window ends the program (TApplication::Run).
  window->setAttribute(Qt::WA_QuitOnClose, false);
  // The client area below the menu, if any; every control sits at fixed bounds inside it.
  auto* client = new QWidget(window);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(clientWidth, clientHeight);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The window takes the layout's size and cannot be resized: a client area of 400 by 300 under a
  // menu bar 20 high gives a window of 400 by 320.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(client);
  layout->activate();  // the window has its fixed size before it is first shown
  return std::make_unique<NativeControl>(window, client);
}

}  // namespace

// MakeForm gets the form before it is constructed. That works because FormWindow just stores the
// reference and reads the form when it is shown, closed or given a key.
TForm::TForm(std::string name, const std::string& caption, int clientWidth, int clientHeight)
    : TWinControl(std::move(name), MakeForm(*this, caption, clientWidth, clientHeight)) {}

TForm::~TForm() = default;

std::string TForm::Caption() const {
  return ToText(Native().widget->windowTitle());
}

// Goes through closeEvent like the close box, so OnCloseQuery can still refuse.
void TForm::Close() {
  Native().widget->close();
}

void TForm::BringToFront() {
  QWidget* window = Native().widget;
  // show() alone would leave a minimized window minimized.
  if (window->isMinimized()) {
    window->showNormal();
  }
  window->show();
  // Raising changes the stacking order; activating is what asks for the keyboard input.
  window->raise();
  window->activateWindow();
  // A control that had the focus and was disabled since (as the run controls are during a run)
  // has left the window without one: the first of the tab sequence that can take it gets it.
  const QWidget* focus = window->focusWidget();
  if (focus == nullptr || !focus->isEnabled() || !focus->isVisibleTo(window)) {
    for (QWidget* control : Native().tabSequence) {
      // An entry is null once its widget has been deleted.
      if (control != nullptr && control->isEnabled() && control->isVisibleTo(window)) {
        control->setFocus(Qt::OtherFocusReason);
        break;
      }
    }
  }
}

// Replaces the remembered sequence, which BringToFront also searches for a control to give the
// focus to.
void TForm::SetTabOrder(std::initializer_list<const TControl*> sequence) {
  std::vector<QPointer<QWidget>>& tabSequence = Native().tabSequence;
  tabSequence.clear();
  for (const TControl* control : sequence) {
    QWidget* widget = control->Native().widget;
    // Qt links widgets in pairs, so the sequence A, B, C becomes the calls (A, B) and (B, C); the
    // order of the calls matters.
    if (!tabSequence.empty()) {
      QWidget::setTabOrder(tabSequence.back(), widget);
    }
    tabSequence.emplace_back(widget);
  }
}

// The simple controls

namespace {

// The largest font up to the window's at which text fits the label's width.
void FitLabel(QLabel& label, const QString& text) {
  QFont font = ClassicFont();
  // Measuring changes font's size, so the size found is set once more. If a text takes 64 pixels
  // at height 11, 61 at 10 and 55 at 9, a label 60 wide gets 9. The least height is taken
  // unmeasured, so a very long text may still be cut.
  font.setPixelSize(FittingFontPixels(label.width(), [&](int pixels) {
    font.setPixelSize(pixels);
    return QFontMetrics(font).horizontalAdvance(text);
  }));
  label.setFont(font);
}

}  // namespace

TLabel::TLabel(TWinControl& parent, std::string name, TRect bounds, const std::string& caption)
    : TControl(std::move(name),
               Made(new QLabel(ToQString(caption), qt::ClientArea(parent)), bounds)) {
  auto* label = static_cast<QLabel*>(Native().widget.data());
  label->setFocusPolicy(Qt::NoFocus);
  FitLabel(*label, label->text());
}

void TLabel::SetCaption(const std::string& caption) {
  auto* label = static_cast<QLabel*>(Native().widget.data());
  label->setText(ToQString(caption));
  FitLabel(*label, label->text());
  // The control this label names is announced by the label's text, so its accessible name has to
  // follow the caption.
  if (named_ != nullptr) {
    named_->Native().widget->setAccessibleName(label->text());
  }
}

// Unlike SetCaption, this fits the font to the label's height and cuts a text that is too wide,
// ending it with an ellipsis.
void TLabel::SetShortenedCaption(const std::string& caption) {
  auto* label = static_cast<QLabel*>(Native().widget.data());
  QFont font = ClassicFont();
  font.setPixelSize(FittingFontPixels(label->height(), [&](int pixels) {
    font.setPixelSize(pixels);
    return QFontMetrics(font).height();
  }));
  label->setFont(font);
  // font must have its final size here, since the cut is computed from its metrics. The label
  // keeps just the shortened text, which also becomes the accessible name below.
  label->setText(QFontMetrics(font).elidedText(ToQString(caption), Qt::ElideRight, label->width()));
  if (named_ != nullptr) {
    named_->Native().widget->setAccessibleName(label->text());
  }
}

// A label names one control at a time; a second call replaces the first for later captions. The
// control is kept by address and must be alive whenever the caption is set.
void TLabel::Names(TControl& control) {
  auto* label = static_cast<QLabel*>(Native().widget.data());
  named_ = &control;
  label->setBuddy(control.Native().widget);
  control.Native().widget->setAccessibleName(label->text());
}

TButton::TButton(TWinControl& parent, std::string name, TRect bounds, const std::string& caption)
    : TControl(std::move(name),
               Made(new QPushButton(ToQString(caption), qt::ClientArea(parent)), bounds)) {
  // OnClick is looked up at the time of the click, so it can be set or replaced after
  // construction. With the widget as context, the connection ends when the widget is deleted. The
  // lambda holds this, so the control must stay at its address.
  QObject::connect(qt::Widget(*this), &QPushButton::clicked, qt::Widget(*this), [this] {
    if (OnClick) {
      Guarded(OnClick)();
    }
  });
}

// Acts as the user's click does: OnClick runs before this returns, and a disabled button does
// nothing.
void TButton::Click() {
  qt::Widget(*this)->click();
}

TCheckBox::TCheckBox(TWinControl& parent, std::string name, TRect bounds,
                     const std::string& caption)
    : TControl(std::move(name),
               Made(new QCheckBox(ToQString(caption), qt::ClientArea(parent)), bounds)) {
  // toggled comes with a click and with setChecked, whenever the mark turns over.
  QObject::connect(qt::Widget(*this), &QCheckBox::toggled, qt::Widget(*this), [this] {
    if (OnClick) {
      Guarded(OnClick)();
    }
  });
}

bool TCheckBox::Checked() const {
  return qt::Widget(*this)->isChecked();
}

// Runs OnClick when the mark changes, and nothing when it already stands as asked. A handler that
// sets the mark itself is therefore entered again.
void TCheckBox::SetChecked(bool checked) {
  qt::Widget(*this)->setChecked(checked);
}

TEdit::TEdit(TWinControl& parent, std::string name, TRect bounds)
    : TControl(std::move(name), Made(new QLineEdit(qt::ClientArea(parent)), bounds)) {
  // textChanged comes with typing and with SetText alike.
  QObject::connect(qt::Widget(*this), &QLineEdit::textChanged, qt::Widget(*this), [this] {
    if (OnChange) {
      Guarded(OnChange)();
    }
  });
}

std::string TEdit::Text() const {
  return ToText(qt::Widget(*this)->text());
}

// Runs OnChange if the text differs from the one shown.
void TEdit::SetText(const std::string& text) {
  qt::Widget(*this)->setText(ToQString(text));
}

TGroupBox::TGroupBox(TWinControl& parent, std::string name, TRect bounds,
                     const std::string& caption)
    : TWinControl(std::move(name),
                  Made(new QGroupBox(ToQString(caption), qt::ClientArea(parent)), bounds)) {
  // The box paints its own background, so that what lies beneath it does not show through.
  qt::Widget(*this)->setAutoFillBackground(true);
}

TMemo::TMemo(TWinControl& parent, std::string name, TRect bounds,
             const std::vector<std::string>& lines)
    : TControl(std::move(name), Made(new QPlainTextEdit(qt::ClientArea(parent)), bounds)) {
  QPlainTextEdit* memo = qt::Widget(*this);
  memo->setReadOnly(true);
  // No scroll bar appears, so the bounds must have room for all the lines.
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QStringList text;
  for (const std::string& line : lines) {
    text.append(ToQString(line));
  }
  memo->setPlainText(text.join(QLatin1Char('\n')));
  // The text stands on the colour of a button's face instead of an input field's, as it cannot be
  // edited.
  QPalette face = memo->palette();
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  memo->setPalette(face);
}

TProgressBar::TProgressBar(TWinControl& parent, std::string name, TRect bounds, BarStyle style)
    : TControl(std::move(name), Made(new QProgressBar(qt::ClientArea(parent)), bounds)) {
  QProgressBar* bar = qt::Widget(*this);
  bar->setRange(min_, max_);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setFocusPolicy(Qt::NoFocus);
  // The style sheet draws the filled part as separate blocks, 6 pixels wide with a margin of 1;
  // other styles keep the toolkit's look.
  if (style == BarStyle::Blocks) {
    bar->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid palette(mid); background: palette(base); }"
        "QProgressBar::chunk { background: palette(highlight); width: 6px; margin: 1px; }"));
  }
}

void TProgressBar::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  // An empty range would make Qt draw a busy bar; it shows an empty one instead.
  qt::Widget(*this)->setRange(min, std::max(max, min + 1));
}

int TProgressBar::Position() const {
  return qt::Widget(*this)->value();
}

// Qt ignores a value outside the range, so the range has to be set before the positions that need
// it.
void TProgressBar::SetPosition(int position) {
  qt::Widget(*this)->setValue(position);
}

TStatusBar::TStatusBar(TWinControl& parent, std::string name, TRect bounds)
    : TControl(std::move(name), Made(new QStatusBar(qt::ClientArea(parent)), bounds)) {
  QStatusBar* bar = qt::Widget(*this);
  // The form's size is fixed, so a grip would have nothing to resize.
  bar->setSizeGripEnabled(false);
  bar->setFocusPolicy(Qt::NoFocus);
}

std::string TStatusBar::SimpleText() const {
  return ToText(qt::Widget(*this)->currentMessage());
}

void TStatusBar::SetSimpleText(const std::string& text) {
  // Given without a time limit, the message stays until another one replaces it.
  qt::Widget(*this)->showMessage(ToQString(text));
}

// The lists

TListBox::TListBox(TWinControl& parent, std::string name, TRect bounds, int itemHeight,
                   ListSelection selection)
    : TControl(std::move(name), Made(new QListWidget(qt::ClientArea(parent)), bounds)) {
  QListWidget* list = qt::Widget(*this);
  list->setItemDelegate(new ListItemDelegate(list, itemHeight));
  // Lets the list measure one row for all of them, which requires that the delegate give every row
  // the same height.
  list->setUniformItemSizes(true);
  list->setSelectionMode(selection == ListSelection::Extended ? QAbstractItemView::ExtendedSelection
                                                              : QAbstractItemView::SingleSelection);
  // itemActivated comes with a double click and with Enter.
  QObject::connect(list, &QListWidget::itemActivated, list, [this, list](QListWidgetItem* item) {
    if (OnActivate) {
      // The handler gets the row's index, which also indexes lines_ as SetLines stored them.
      Guarded(OnActivate)(list->row(item));
    }
  });
}

void TListBox::SetLines(std::vector<TListLine> lines) {
  lines_ = std::move(lines);
  QListWidget* list = qt::Widget(*this);
  // Clearing deletes the items and with them the selection and the current row; a caller that
  // wants to keep these must set them again.
  list->clear();
  const QIcon open = list->style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = list->style()->standardIcon(QStyle::SP_DirClosedIcon);
  for (const TListLine& line : lines_) {
    // Constructing an item with the list appends it and makes the list its owner, so nothing here
    // deletes it.
    auto* item = new QListWidgetItem(ToQString(line.text), list);
    // The level travels with the item as data, where the delegate can read it when it draws the
    // row.
    item->setData(ListItemDelegate::LevelRole, line.level);
    if (line.icon != LineIcon::None) {
      item->setIcon(line.icon == LineIcon::OpenFolder ? open : closed);
    }
  }
}

void TListBox::AcceptFileDrops() {
  // The viewport is what lies under the mouse inside the list's frame. It takes drops once it
  // has its filter, and a second filter would hand each drop on twice.
  QWidget* viewport = qt::Widget(*this)->viewport();
  if (viewport->acceptDrops()) {
    return;
  }
  new FileDropFilter(viewport, [this](const std::vector<std::string>& paths) {
    if (OnDropFiles) {
      Guarded(OnDropFiles)(paths);
    }
  });
}

// The row is -1 when there is no current item.
int TListBox::ItemIndex() const {
  return qt::Widget(*this)->currentRow();
}

void TListBox::SetItemIndex(int row) {
  QListWidget* list = qt::Widget(*this);
  // Depending on the selection mode, Qt also selects the row it makes current. A row outside the
  // list, such as -1, leaves no current item, and there is nothing to scroll to.
  list->setCurrentRow(row);
  if (QListWidgetItem* item = list->item(row)) {
    list->scrollToItem(item);
  }
}

// A row outside the list counts as not selected.
bool TListBox::Selected(int row) const {
  const QListWidgetItem* item = qt::Widget(*this)->item(row);
  return item != nullptr && item->isSelected();
}

void TListBox::SetSelected(int row, bool selected) {
  // A row outside the list has no item and is passed over.
  if (QListWidgetItem* item = qt::Widget(*this)->item(row)) {
    item->setSelected(selected);
  }
}

void TListBox::ClearSelection() {
  qt::Widget(*this)->clearSelection();
}

TComboBox::TComboBox(TWinControl& parent, std::string name, TRect bounds)
    : TControl(std::move(name), Made(new QComboBox(qt::ClientArea(parent)), bounds)) {
  QComboBox* box = qt::Widget(*this);
  // activated comes when the user chooses an item, even the one already shown, and not when the
  // program sets the index.
  QObject::connect(box, &QComboBox::activated, box, [this](int index) {
    if (OnSelect) {
      Guarded(OnSelect)(index);
    }
  });
}

void TComboBox::SetItems(const std::vector<std::string>& items) {
  QComboBox* box = qt::Widget(*this);
  // Clearing and filling change the current index; blocking the box's signals until the function
  // returns keeps these steps from any listener.
  const QSignalBlocker quiet(box);
  box->clear();
  for (const std::string& item : items) {
    box->addItem(ToQString(item));
  }
}

int TComboBox::ItemIndex() const {
  return qt::Widget(*this)->currentIndex();
}

void TComboBox::SetItemIndex(int index) {
  QComboBox* box = qt::Widget(*this);
  const QSignalBlocker quiet(box);
  // An index of -1 leaves the box without a chosen item.
  box->setCurrentIndex(index);
}

// The widgets behind the controls

namespace qt {

QWidget* Widget(const TControl& control) {
  return control.Native().widget;
}
// New controls become children of this widget, so their bounds count from its corner: a form's
// area below the menu, or the group box itself.
QWidget* ClientArea(const TWinControl& parent) {
  return parent.Native().client;
}
// The typed overloads let the code above call a widget's own methods without a cast. Overload
// resolution goes by the control's static type; a plain TControl yields just a QWidget.
QPushButton* Widget(const TButton& control) {
  return As<QPushButton>(control);
}
QCheckBox* Widget(const TCheckBox& control) {
  return As<QCheckBox>(control);
}
QLineEdit* Widget(const TEdit& control) {
  return As<QLineEdit>(control);
}
QGroupBox* Widget(const TGroupBox& control) {
  return As<QGroupBox>(control);
}
QPlainTextEdit* Widget(const TMemo& control) {
  return As<QPlainTextEdit>(control);
}
QProgressBar* Widget(const TProgressBar& control) {
  return As<QProgressBar>(control);
}
QStatusBar* Widget(const TStatusBar& control) {
  return As<QStatusBar>(control);
}
// Classes derived from TListBox, such as TFileListBox, come here too, since its constructor makes
// their QListWidget.
QListWidget* Widget(const TListBox& control) {
  return As<QListWidget>(control);
}
QComboBox* Widget(const TComboBox& control) {
  return As<QComboBox>(control);
}

}  // namespace qt
}  // namespace sw::platform
