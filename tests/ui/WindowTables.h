// What each window must show: its caption, its size and each control's place and text.
#pragma once

#include <vector>

#include "platform/gui/Controls.h"

// What each window must show: its caption and client size, and each control's name, the
// control it lies in, its bounds and its text. The layout tests hold the windows to it, and so
// does the check of the packaged program from outside its process.

namespace sw::test {

struct ControlRow {
  const char* name;
  const char* parent;  // "ClientArea": the window's client area
  platform::TRect bounds;
  const char* text;  // null: the control shows no text of its own
};

struct WindowTable {
  const char* caption;
  int clientWidth;
  int clientHeight;
  std::vector<ControlRow> controls;
};

inline const WindowTable& MainWindowTable() {
  static const WindowTable table{
      "GTA3 - Sektorwerk Version 1.0 Beta",
      313,
      285,
      {
          {"Button1", "ClientArea", {272, 27, 33, 17}, "..."},
          {"Button2", "ClientArea", {232, 232, 75, 25}, "Import File(s)"},
          {"Edit3", "ClientArea", {8, 24, 257, 21}, nullptr},
          {"DriveComboBox1", "ClientArea", {8, 192, 145, 19}, nullptr},
          {"DirectoryListBox1", "ClientArea", {8, 56, 145, 129}, nullptr},
          {"FileListBox1", "ClientArea", {160, 56, 145, 153}, nullptr},
          {"ProgressBar1", "ClientArea", {8, 240, 217, 16}, nullptr},
          {"GroupBox1", "ClientArea", {304, 0, 313, 265}, "Infos"},
          {"Button3", "GroupBox1", {216, 208, 91, 25}, "Info ausblenden"},
          {"Memo1", "GroupBox1", {8, 24, 297, 177}, nullptr},
          {"CheckBox1", "ClientArea", {8, 216, 209, 17}, "Backup der ersetzten Dateien erstellen"},
          {"Label1", "ClientArea", {8, 8, 71, 13}, "Ziel-IMG-Datei:"},
          {"Label2", "ClientArea", {160, 45, 145, 11}, ""},
          {"StatusBar1", "ClientArea", {0, 266, 313, 19}, nullptr},
      }};
  return table;
}

inline const WindowTable& RestoreWindowTable() {
  static const WindowTable table{
      "Backup IMG ",
      246,
      158,
      {
          {"Edit1", "ClientArea", {8, 24, 185, 21}, nullptr},
          {"Button1", "ClientArea", {200, 27, 35, 17}, "..."},
          {"Button2", "ClientArea", {80, 128, 75, 25}, "Backup File!"},
          {"Edit2", "ClientArea", {8, 72, 185, 21}, nullptr},
          {"Button3", "ClientArea", {200, 75, 35, 17}, "..."},
          {"FileListBox1", "ClientArea", {8, 160, 145, 25}, nullptr},
          {"Button4", "ClientArea", {160, 128, 75, 25}, "Abbrechen"},
          {"ProgressBar1", "ClientArea", {8, 104, 225, 16}, nullptr},
          {"Label1", "ClientArea", {8, 8, 68, 13}, "Backup-Datei:"},
          {"Label2",
           "ClientArea",
           {8, 56, 206, 13},
           "IMG-Datei die wiederhergestellt werden soll:"},
      },
  };
  return table;
}

inline const WindowTable& ContentsWindowTable() {
  static const WindowTable table{
      "Archivinhalt",
      660,
      439,
      {
          {"Label1", "ClientArea", {8, 8, 60, 13}, "IMG-Datei:"},
          {"Edit1", "ClientArea", {8, 24, 520, 21}, nullptr},
          {"Button1", "ClientArea", {536, 27, 33, 17}, "..."},
          {"Button2", "ClientArea", {577, 22, 75, 25}, "Aktualisieren"},
          {"Label2", "ClientArea", {8, 54, 644, 13}, nullptr},
          {"Label3", "ClientArea", {8, 80, 36, 13}, "Suche:"},
          {"Edit2", "ClientArea", {48, 76, 200, 21}, nullptr},
          {"Label4", "ClientArea", {260, 80, 392, 13}, "0 von 0 Einträgen"},
          {"ListView1", "ClientArea", {8, 104, 644, 290}, nullptr},
          {"ProgressBar1", "ClientArea", {8, 410, 475, 16}, nullptr},
          {"Button3", "ClientArea", {491, 406, 80, 25}, "Extrahieren ..."},
          {"Button4", "ClientArea", {577, 406, 75, 25}, "Schließen"},
      },
  };
  return table;
}

}  // namespace sw::test
