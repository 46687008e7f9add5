// An edit field on Win32 holds a path of the disk's 8-bit text (the ANSI code page): it reads
// back what was set, and what the user typed never turns into another file's name.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/Controls.h"
#include "platform/gui/win32/Win32Controls.h"

namespace sw::platform {
namespace {

class EditTextTest : public ::testing::Test {
 protected:
  TForm host{"Host", "", 300, 60};
  TEdit edit{host, "Edit3", {8, 24, 257, 21}};
};

TEST_F(EditTextTest, APathThatLooksLikeUtf8ReadsBackByteForByte) {
  // "Ã¤" in code page 1252 is the byte pair that UTF-8 reads as "ä".
  const std::string path = "C:\\Spiele\\\xc3\xa4\\gta3.img";
  if (GetACP() != 1252) {
    GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 1252";
  }
  edit.SetText(path);
  EXPECT_EQ(win32::WindowText(win32::Window(edit)), L"C:\\Spiele\\\u00c3\u00a4\\gta3.img");
  EXPECT_EQ(edit.Text(), path);
}

TEST_F(EditTextTest, ATypedCharacterWithoutAByteInTheCodePageNamesNoFile) {
  if (GetACP() != 1252) {
    GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 1252";
  }
  // "ő" has no byte in code page 1252; its best fit would be "o", another file's name.
  SetWindowTextW(win32::Window(edit), L"C:\\mods\\\u0151.txd");
  EXPECT_EQ(edit.Text(), "C:\\mods\\?.txd");
}

}  // namespace
}  // namespace sw::platform
