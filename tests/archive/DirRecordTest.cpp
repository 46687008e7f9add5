// The directory record: its 32 bytes read and written, and the names it stands for.
#include "archive/DirRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace sw::archive {
namespace {

// Checks the 32-byte directory record in both directions, from bytes to fields and back, and then
// the plain functions that derive names and paths from it. This helper builds the raw bytes by
// hand, so decoding is tested without leaning on Encode. Its start and length are fixed numbers
// with the top bit set, and only the name varies: up to 24 bytes are copied and the rest stay
// zero.
TDirRecord RecordNamed(const std::string& field) {
  std::array<unsigned char, TDirRecord::Size> bytes{};
  bytes[0] = 0x01;
  bytes[1] = 0x02;
  bytes[2] = 0x03;
  bytes[3] = 0x80;
  bytes[4] = 0xFF;
  bytes[5] = 0xFF;
  bytes[6] = 0xFF;
  bytes[7] = 0xFF;
  for (std::size_t i = 0; i < field.size() && i < 24; ++i) {
    bytes[8 + i] = static_cast<unsigned char>(field[i]);
  }
  return TDirRecord::Decode(bytes);
}

// The bytes 01 02 03 80 read lowest first give 0x80030201. Times 2048 that no longer fits 32 bits,
// so a product taken before widening would fail here.
TEST(DirRecord, DecodesLittleEndianFieldsAndSixtyFourBitOffsets) {
  const TDirRecord r = RecordNamed("x");
  EXPECT_EQ(r.start, 0x80030201U);
  EXPECT_EQ(r.length, 0xFFFFFFFFU);
  EXPECT_EQ(r.ByteStart(), 0x80030201ULL * 2048);
  EXPECT_EQ(r.SlotBytes(), 0xFFFFFFFFULL * 2048);
}

TEST(DirRecord, EncodesLittleEndianFieldsAndANulPaddedName) {
  struct Case {
    std::string name, field;  // field: the 24 bytes stored
  };
  // A name of exactly 24 bytes is stored without a NUL, a longer one is cut to 24, and a NUL
  // inside a name is stored like any other byte.
  const Case cases[] = {
      {"abc.txd", std::string("abc.txd") + std::string(17, '\0')},
      {"", std::string(24, '\0')},
      {std::string("a\0b", 3), std::string("a\0b", 3) + std::string(21, '\0')},
      {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx"},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx"},
  };
  for (const Case& c : cases) {
    const auto bytes = TDirRecord::Of(0x80030201U, 0x00FF0102U, c.name).Encode();
    const std::array<unsigned char, 8> numbers{0x01, 0x02, 0x03, 0x80, 0x02, 0x01, 0xFF, 0x00};
    EXPECT_TRUE(std::equal(numbers.begin(), numbers.end(), bytes.begin())) << c.name;
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.end()), c.field) << c.name;
  }
}

TEST(DirRecord, EncodeAndDecodeGiveEachOtherBack) {
  std::array<unsigned char, TDirRecord::Size> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // 37 is odd, so the 32 bytes all differ and a swapped or dropped one shows up.
    bytes[i] = static_cast<unsigned char>(0xA5U ^ (i * 37U));
  }
  bytes[12] = 0;  // a name with bytes after its NUL, which are kept as well
  EXPECT_EQ(TDirRecord::Decode(bytes).Encode(), bytes);

  const TDirRecord record =
      TDirRecord::Decode(TDirRecord::Of(7, 0xFFFFFFFFU, "Name1.dff").Encode());
  EXPECT_EQ(record.start, 7U);
  EXPECT_EQ(record.length, 0xFFFFFFFFU);
  EXPECT_EQ(record.NameAsRead(), "Name1.dff");
}

TEST(DirRecord, NameAsReadEndsAtFirstNulOrFieldEnd) {
  // The explicit length of 12 carries the NUL and the junk behind it into the string; a plain
  // literal would end at the NUL.
  EXPECT_EQ(RecordNamed(std::string("abc.txd\0junk", 12)).NameAsRead(), "abc.txd");
  EXPECT_EQ(RecordNamed("abcdefghijklmnopqrstuvwx").NameAsRead(), "abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(RecordNamed("").NameAsRead(), "");
}

TEST(DirRecord, NameAsMatchedTrimsBlanksAndControlCharactersOnly) {
  struct Case {
    std::string read, matched;
  };
  const Case cases[] = {
      {"abc.txd", "abc.txd"},
      {"abc.txd     ", "abc.txd"},
      {"  \t abc.txd\r\n", "abc.txd"},
      {"a b.txd", "a b.txd"},
      {"abc.txd\x7f", "abc.txd\x7f"},
      {"\xe4rger.txd", "\xe4rger.txd"},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameAsMatched(c.read), c.matched) << c.read;
  }
}

// Blanks and full stops go in any mixture, so "abc. . " ends as "abc", while a tab stays and "..."
// leaves nothing.
TEST(DirRecord, TargetNameDropsOnlyTrailingBlanksAndFullStops) {
  struct Case {
    std::string read, target;
  };
  const Case cases[] = {
      {"abc.txd", "abc.txd"},     {"abc.txd  ", "abc.txd"},   {"abc. . ", "abc"},
      {"  abc.txd", "  abc.txd"}, {"abc.txd\t", "abc.txd\t"}, {"...", ""},
      {"a..b", "a..b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TargetName(c.read), c.target) << c.read;
  }
}

// The ending is not looked at, only counted off: "a.im" is four characters long and disappears
// whole. A path shorter than four must not underflow.
TEST(DirRecord, DirFilePathReplacesTheLastFourCharacters) {
  EXPECT_EQ(DirFilePath("D:\\game\\models\\gta3.img"), "D:\\game\\models\\gta3.dir");
  EXPECT_EQ(DirFilePath("/game/models/gta3.img"), "/game/models/gta3.dir");
  EXPECT_EQ(DirFilePath("/game/gta3.IMX"), "/game/gta3.dir");
  EXPECT_EQ(DirFilePath("a.im"), ".dir");
  EXPECT_EQ(DirFilePath(".img"), ".dir");
  EXPECT_EQ(DirFilePath(""), ".dir");
}

}  // namespace
}  // namespace sw::archive
