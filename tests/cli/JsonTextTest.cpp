#include "cli/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.safe;
    EXPECT_EQ(JsonSafe(c.text), c.safe);
  }
}

TEST(JsonTextTest, ANameGetsItsBytesBesideItOnlyWhenItIsNotUtf8) {
  nlohmann::ordered_json item = nlohmann::ordered_json::object();
  PutName(item, "name", "a.txd");
  EXPECT_EQ(item.dump(), R"({"name":"a.txd"})");
  PutName(item, "file", "\xe4.txd");
  EXPECT_EQ(item.dump(), R"({"name":"a.txd","file":"\\xe4.txd","fileBytes":"e42e747864"})");
}

}  // namespace
}  // namespace sw::cli
