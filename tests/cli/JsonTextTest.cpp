// Text and names made safe for the JSON documents.
#include "cli/JsonText.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <string>
#include <vector>

#include "platform/TextEncoding.h"

namespace sw::cli {
namespace {

TEST(JsonTextTest, ValidUtf8StaysAndEveryOtherByteIsEscaped) {
  struct Case {
    std::string text;
    bool valid;
    std::string safe;
  };
  const std::vector<Case> cases = {
      {"a.txd", true, "a.txd"},
      {"gr\xc3\xb6\xc3\x9f"
       "e.txd",
       true,
       "gr\xc3\xb6\xc3\x9f"
       "e.txd"},                                       // größe, UTF-8
      {"\xf0\x9f\x98\x80", true, "\xf0\x9f\x98\x80"},  // four bytes
      {"gr\xf6\xdf"
       "e.txd",
       false, "gr\\xf6\\xdfe.txd"},                         // the ANSI code page
      {"\xc3", false, "\\xc3"},                             // cut short
      {"\xc0\xaf", false, "\\xc0\\xaf"},                    // overlong
      {"\xed\xa0\x80", false, "\\xed\\xa0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", false, "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::IsValidUtf8(c.text), c.valid) << c.safe;
    EXPECT_EQ(JsonSafe(c.text), c.safe);
  }
}

TEST(JsonTextTest, ANameGetsItsBytesBesideItOnlyWhenItHasNoUnicodeForm) {
  nlohmann::ordered_json item = nlohmann::ordered_json::object();
  PutName(item, "name", "a.txd");
  EXPECT_EQ(item.dump(), R"({"name":"a.txd"})");
  PutName(item, "file", "\xe4.txd");
#ifdef _WIN32
  // Names are in the ANSI code page there: converted, in the code page the tests run with.
  if (::GetACP() != 1252) {
    GTEST_SKIP() << "the expected form is that of code page 1252";
  }
  EXPECT_EQ(item.dump(), "{\"name\":\"a.txd\",\"file\":\"\xc3\xa4.txd\"}");
#else
  EXPECT_EQ(item.dump(), R"({"name":"a.txd","file":"\\xe4.txd","fileBytes":"e42e747864"})");
#endif
}

}  // namespace
}  // namespace sw::cli
