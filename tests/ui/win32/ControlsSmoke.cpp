// A smoke check of the Win32 controls, run under wine (null graphics driver) or on Windows:
// makes a form of each kind of control, drives it through the controls' own calls and reads
// back what the native windows hold. Prints each check; the exit code is the number failed.
#include <cstdio>
#include <string>
#include <thread>

#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/EventLoop.h"
#include "platform/gui/Menu.h"
#include "tests/support/WaitBound.h"

namespace {

// Builds one form with its menu and controls, drives them in a fixed sequence and passes each
// result to Check, which prints it and adds failures to this counter. The steps share their
// objects and counts: clicks and marks carry over from one check to the next, so a step put in
// between can change what later ones expect. The handlers are set before the calls that should
// raise them. Messages go to a recording presenter, so no box waits for an answer.
int failed = 0;

void Check(bool ok, const char* what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
  failed += ok ? 0 : 1;
}

class RecordedMessages : public sw::platform::MessagePresenter {
 public:
  void Present(const std::string& caption, const std::string& text) override {
    last = caption + ": " + text;
  }
  bool Ask(const std::string& caption, const std::string& text) override {
    // A question is recorded just like a message and then answered with no.
    Present(caption, text);
    return false;
  }
  std::string last;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace sw::platform;  // NOLINT(google-build-using-namespace): a check of them all
  TApplication app(argc, argv);
  app.SetTitle("Brask - Sektorwerk");
  auto messages = std::make_unique<RecordedMessages>();
  // Taken before the move below, which leaves messages empty; the check on ShowMessage reads the
  // recorded text through this reference.
  RecordedMessages& recorded = *messages;
  app.SetMessagePresenter(std::move(messages));

  TForm form("Form1", "Smoke - Sektorwerk", 313, 285);
  TMainMenu menu(form, "MainMenu1");
  TMenuItem file(menu, "Datei1", "Datei");
  TMenuItem item(file, "Backup1", "Backup ...");
  TMenuItem mark(file, "Archivende1", "Zu große Dateien ans Archivende schreiben");
  TButton button(form, "Button1", {272, 27, 33, 17}, "...");
  TEdit edit(form, "Edit3", {8, 24, 257, 21});
  TCheckBox check(form, "CheckBox1", {8, 216, 209, 17}, "Backup der ersetzten Dateien erstellen");
  TProgressBar bar(form, "ProgressBar1", {8, 240, 217, 16}, BarStyle::Smooth);
  TStatusBar status(form, "StatusBar1", {0, 266, 313, 19});
  TListBox list(form, "FileListBox1", {160, 56, 145, 153}, 13, ListSelection::Extended);
  TGroupBox group(form, "GroupBox1", {304, 0, 313, 265}, "Infos");
  TButton hide(group, "Button3", {216, 208, 91, 25}, "Info ausblenden");

  int clicks = 0;
  button.OnClick = [&] { ++clicks; };
  int changes = 0;
  edit.OnChange = [&] { ++changes; };
  bool chosen = false;
  item.OnClick = [&] { chosen = true; };
  bool shown = false;
  // Has to be in place before Show, since the first showing is what raises it.
  form.OnShow = [&] { shown = true; };
  bool hidden = false;
  hide.OnClick = [&] { hidden = true; };

  form.Show();
  Check(shown, "OnShow on the first showing");
  Check(form.Caption() == "Smoke - Sektorwerk", "the form's caption");
  Check(button.Bounds() == TRect{272, 27, 33, 17}, "a button at its bounds");
  Check(status.Bounds().height == 19, "the status bar keeps its height");
  button.Click();
  Check(clicks == 1, "a click reaches OnClick");
  button.SetEnabled(false);
  button.Click();
  Check(clicks == 1, "a disabled button takes no click");
  // The count of exactly 1 fails both for a SetText that raises no OnChange and for one that
  // raises it twice.
  edit.SetText("C:\\spiel\\gta3.img");
  Check(edit.Text() == "C:\\spiel\\gta3.img" && changes == 1, "the edit's text and OnChange");
  check.SetChecked(true);
  Check(check.Checked(), "the check box");
  bar.SetRange(0, 3);
  bar.SetPosition(2);
  Check(bar.Position() == 2 && bar.Max() == 3, "the progress bar");
  status.SetSimpleText("Sektorwerk-Projekt – Version 1.0 Beta");
  Check(status.SimpleText() == "Sektorwerk-Projekt – Version 1.0 Beta", "the status text, UTF-8");
  list.SetLines({{"a.col"}, {"A.dff"}, {"b.txd"}});
  list.SetSelected(0, true);
  list.SetSelected(2, true);
  Check(list.Count() == 3 && list.Selected(0) && !list.Selected(1) && list.Selected(2),
        "the list's extended selection");
  item.Click();
  Check(chosen, "a menu item's click");
  Check(!item.Checked(), "a plain item takes no mark");
  mark.SetCheckable(true);
  int marks = 0;
  // Adds 1 only if the mark is already set when the handler runs. The first click makes marks 1;
  // the second clears the mark first and adds 0, so marks stays 1.
  mark.OnClick = [&] { marks += mark.Checked() ? 1 : 0; };
  mark.Click();
  Check(mark.Checked() && marks == 1, "a checkable item's click sets its mark before OnClick");
  mark.Click();
  Check(!mark.Checked() && marks == 1, "a second click takes the mark away");
  // The item is unmarked at this point, so a click that got through would set the mark and raise
  // marks to 2.
  mark.SetEnabled(false);
  mark.Click();
  Check(!mark.Enabled() && !mark.Checked() && marks == 1, "a disabled item takes no click");
  mark.SetEnabled(true);
  Check(mark.Enabled(), "the item enabled again");
  hide.Click();
  Check(hidden, "a button inside the group box reaches its handler");
  group.Hide();
  Check(!group.Visible(), "the group box hides");

  // Work posted from another thread runs on this one, inside a nested loop that it ends; a
  // hand-off that never comes ends the loop at its deadline.
  TEventLoop loop;
  bool ran = false;
  // The worker itself only posts. The inner call, which touches the bar and ends the loop, is
  // meant for the thread that runs the loop, and it uses ran, bar and loop by reference, so they
  // must outlive it.
  std::thread worker([&] {
    bar.Post([&] {
      ran = true;
      bar.SetPosition(3);
      loop.Quit();
    });
  });
  const bool quit = loop.Run(sw::test::WaitBound);
  // Joined whether or not the loop quit in time, because destroying a std::thread that is still
  // joinable ends the program.
  worker.join();
  Check(quit, "the posted work came before the loop's deadline");
  Check(ran && bar.Position() == 3, "posted work runs on the UI thread");

  // The caption is expected to be the title given to the application at the start; Present puts ":
  // " between it and the text.
  ShowMessage("3 Texturen ersetzt!");
  Check(recorded.last == "Brask - Sektorwerk: 3 Texturen ersetzt!", "a message with its caption");

  form.OnCloseQuery = [] { return false; };
  form.Close();
  Check(form.Visible(), "OnCloseQuery keeps the form open");
  // With the refusing handler gone the same Close goes through, which shows that the handler alone
  // had kept the form open.
  form.OnCloseQuery = nullptr;
  form.Close();
  Check(!form.Visible(), "a close hides a form that is not the main one");
  std::printf("%d failed\n", failed);
  return failed;
}
