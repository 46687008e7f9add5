// The program's entry: the application with its title, the main window, the hidden restore
// window, and the message loop until the main window closes.
#include "platform/gui/Application.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/WindowTexts.h"

int main(int argc, char** argv) {
  sw::platform::TApplication app(argc, argv);
  app.SetTitle(sw::ui::ApplicationTitle);
  sw::ui::TForm1 Form1;
  sw::ui::TForm2 Form2;
  Form1.SetRestoreWindow(&Form2);
  return app.Run(Form1);
}
