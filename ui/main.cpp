// The program's entry: the application with its title, the main window, the hidden restore and
// contents windows, and the message loop until the main window closes.
#include "platform/gui/Application.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/WindowTexts.h"

int main(int argc, char** argv) {
  sw::platform::TApplication app(argc, argv);
  app.SetTitle(sw::ui::ApplicationTitle);
  sw::ui::TForm1 Form1;
  sw::ui::TForm2 Form2;
  sw::ui::TForm3 Form3;
  Form1.SetRestoreWindow(&Form2);
  Form1.SetContentsWindow(&Form3);
  return app.Run(Form1);
}
