// sektorwerk-cli list and check: the records with their marks, and an import foreseen.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <ostream>
#include <string>

#include "tests/cli/CliScene.h"

namespace sw::cli::test {
namespace {

using sw::test::FixtureEntry;
using sw::test::Pattern;
using sw::test::WriteBytes;

TEST(CliListTest, ShowsEveryRecordWithItsMarksAsTextAndAsADocument) {
  sw::test::TempFolder folder;
  const auto a = sw::test::WriteArchive(folder.Path(), "gta3",
                                        {{"a.txd", 1, 2, ""},
                                         {"A.TXD", 3, 1, ""},
                                         {"dup.dff", 4, 1, ""},
                                         {"dup.dff", 4, 2, ""},
                                         {"far.txd", 90, 1, ""},
                                         {"\xe4\x01.txd", 6, 1, ""}},
                                        std::uint64_t{7} * 2048);
  const ProgramRun text = RunProgram({"list", a.img});
  EXPECT_EQ(text.status, 0);
#ifdef _WIN32
  // There the name is in the ANSI code page, and its line comes out in UTF-8 like the rest.
  if (::GetACP() != 1252) {
    GTEST_SKIP() << "the expected form is that of code page 1252";
  }
  const std::string lastName = "\xc3\xa4\\x01.txd";
#else
  const std::string lastName = "\xe4\\x01.txd";  // a name is its bytes
#endif
  EXPECT_EQ(text.OutLines(), (Strings{"Nr.\tName\tStart\tSektoren\tBytes\tHinweise",
                                      "0\t\"a.txd\"\t1\t2\t4096\tName anders geschrieben auch da",
                                      "1\t\"A.TXD\"\t3\t1\t2048\tName anders geschrieben auch da",
                                      "2\t\"dup.dff\"\t4\t1\t2048\tName doppelt, überlappt",
                                      "3\t\"dup.dff\"\t4\t2\t4096\tName doppelt, überlappt",
                                      "4\t\"far.txd\"\t90\t1\t2048\treicht über das Dateiende",
                                      "5\t\"" + lastName + "\"\t6\t1\t2048\t", "6 Einträge"}));

  const ProgramRun json = RunProgram({"list", "--json", a.img});
  EXPECT_EQ(json.status, 0);
  const nlohmann::json records = Document(json).at("records");
  ASSERT_EQ(records.size(), 6U);
  EXPECT_EQ(records[3],
            nlohmann::json::parse(R"({"index": 3, "name": "dup.dff", "start": 4, "sectors": 2,
                                      "bytes": 4096, "marks": ["duplicateName", "overlap"]})"));
  EXPECT_EQ(records[4].at("marks"), nlohmann::json::parse(R"(["pastEnd"])"));
  EXPECT_EQ(records[0].at("marks"), nlohmann::json::parse(R"(["caseTwin"])"));
#ifdef _WIN32
  EXPECT_EQ(records[5].at("name"), "\xc3\xa4\x01.txd");
  EXPECT_FALSE(records[5].contains("nameBytes"));
#else
  EXPECT_EQ(records[5].at("name"), "\\xe4\x01.txd");
  EXPECT_EQ(records[5].at("nameBytes"), "e4012e747864");
#endif
}

// A document as the program prints every document: its keys in their order, two blanks of
// indent a level, one line end after it.
std::string AsPrinted(const std::string& document) {
  return nlohmann::ordered_json::parse(document).dump(2) + "\n";
}

// Long enough that the list comes out in several pieces, with marks that join records far apart.
TEST(CliListTest, AListOfManyRecordsComesOutWholeAndInOrderInBothForms) {
  sw::test::TempFolder folder;
  constexpr std::uint32_t count = 3000;
  std::vector<FixtureEntry> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    entries.push_back({"entry" + std::to_string(i) + ".txd", i, 1, ""});
  }
  entries[2999].name = "entry7.txd";  // the last, named like the eighth
  entries[1500].start = 10;           // in the slot of the eleventh
  const auto a = sw::test::WriteArchive(folder.Path(), "gta3", entries);

  const ProgramRun text = RunProgram({"list", a.img});
  EXPECT_EQ(text.status, 0);
  const Strings lines = text.OutLines();
  ASSERT_EQ(lines.size(), count + 2);
  EXPECT_EQ(lines.back(), "3000 Einträge");
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string& line = lines[i + 1];
    ASSERT_EQ(line.substr(0, line.find('\t')), std::to_string(i)) << line;
  }
  EXPECT_EQ(lines[1 + 7], "7\t\"entry7.txd\"\t7\t1\t2048\tName doppelt");
  EXPECT_EQ(lines[1 + 10], "10\t\"entry10.txd\"\t10\t1\t2048\tüberlappt");
  EXPECT_EQ(lines[1 + 1500], "1500\t\"entry1500.txd\"\t10\t1\t2048\tüberlappt");
  EXPECT_EQ(lines[1 + 2999], "2999\t\"entry7.txd\"\t2999\t1\t2048\tName doppelt");

  const ProgramRun json = RunProgram({"list", "--json", a.img});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.out, AsPrinted(json.out));
  const nlohmann::json document = Document(json);
  EXPECT_EQ(document.at("error"), nullptr);
  const nlohmann::json& records = document.at("records");
  ASSERT_EQ(records.size(), count);
  for (std::uint32_t i = 0; i < count; ++i) {
    ASSERT_EQ(records[i].at("index"), i);
  }
  EXPECT_EQ(records[2999].at("marks"), nlohmann::json::parse(R"(["duplicateName"])"));
  EXPECT_EQ(records[1500].at("marks"), nlohmann::json::parse(R"(["overlap"])"));
  EXPECT_EQ(records[11].at("marks"), nlohmann::json::array());
}

TEST(CliListTest, AnEmptyDirectoryIsAListOfNoRecords) {
  sw::test::TempFolder folder;
  const auto a = sw::test::WriteArchive(folder.Path(), "gta3", {});
  const ProgramRun text = RunProgram({"list", a.img});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.OutLines(),
            (Strings{"Nr.\tName\tStart\tSektoren\tBytes\tHinweise", "0 Einträge"}));
  const ProgramRun json = RunProgram({"list", "--json", a.img});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.out, AsPrinted(json.out));
  EXPECT_EQ(Document(json).at("records"), nlohmann::json::array());
  EXPECT_EQ(Document(json).at("error"), nullptr);
}

TEST(CliListTest, ADirectoryOfABrokenLengthIsAnErrorNamingIt) {
  sw::test::TempFolder folder;
  const auto a = sw::test::WriteArchive(folder.Path(), "gta3", {{"a.txd", 1, 1, ""}});
  WriteBytes(a.dir, sw::test::DirectoryBytes({{"a.txd", 1, 1, ""}}) + "xy");
  const ProgramRun run = RunProgram({"list", a.img});
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(run.OutLines().size(), 1U);
  EXPECT_NE(run.out.find(a.dir), std::string::npos);
  EXPECT_NE(run.out.find("32 Bytes"), std::string::npos);
}

// What lies in the backup folder under the checked file's name before the check.
enum class InBackup { Nothing, Foreign, OlderCopy };

// check on an archive with: a.txd (2 sectors), a name in upper case only, a name with two
// records of the same bytes, one with two records of differing bytes, two of which one's
// slot overlaps the other's, and one read with a leading blank.
struct CheckCase {
  std::string what;
  std::string file;
  std::size_t bytes;
  bool backup;
  bool replaces;
  std::string kind;  // for a file that is replaced: the note's, if any
  std::string reasonPart;
  InBackup inBackup = InBackup::Nothing;
};

void PrintTo(const CheckCase& c, std::ostream* out) {
  *out << c.what;
}

class CliCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CliCheckTest, TellsWhetherAnImportWouldReplaceAndWritesNothing) {
  const CheckCase& c = GetParam();
  sw::test::TempFolder folder;
  const auto a = sw::test::WriteArchive(folder.Path(), "gta3",
                                        {{"a.txd", 1, 2, ""},
                                         {"UPPER.TXD", 3, 1, ""},
                                         {"same.txd", 4, 1, ""},
                                         {"same.txd", 4, 1, ""},
                                         {"differ.txd", 5, 1, ""},
                                         {"differ.txd", 6, 1, ""},
                                         {"wide.txd", 7, 2, ""},
                                         {"inner.txd", 8, 1, ""},
                                         {" blank.txd", 10, 1, ""}});
  fs::create_directory(folder.Path() / "in");
  WriteBytes(folder.Path() / "in" / c.file, Pattern(c.bytes, 9));
  if (c.inBackup == InBackup::Foreign) {
    fs::create_directory(folder.Path() / "gta3_img");
    WriteBytes(folder.Path() / "gta3_img" / c.file, "a mod kept here");
  } else if (c.inBackup == InBackup::OlderCopy) {
    // An import before made the set and keeps the entry's first bytes.
    ASSERT_EQ(RunProgram({"import", a.img, folder / ("in" + Sep() + c.file)}).status, 0);
  }
  const auto before = Tree(folder.Path());

  Strings args = {"check", "--json", a.img, folder / ("in" + Sep() + c.file)};
  if (!c.backup) {
    args.push_back("--no-backup");
  }
  const ProgramRun json = RunProgram(args);
  EXPECT_EQ(json.status, c.replaces ? 0 : 1) << c.what;
  const nlohmann::json d = Document(json);
  ASSERT_EQ(d.at("files").size(), 1U);
  const nlohmann::json& verdict = d.at("files")[0];
  EXPECT_EQ(verdict.at("name"), c.file);
  EXPECT_EQ(verdict.at("replaces"), c.replaces) << c.what;
  if (!c.kind.empty()) {
    EXPECT_EQ(verdict.at("kind"), c.kind) << c.what;
    EXPECT_NE(verdict.at("reason").get<std::string>().find(c.reasonPart), std::string::npos)
        << c.what << ": " << verdict.at("reason");
  }

  args.erase(args.begin() + 1);  // the text form
  const ProgramRun text = RunProgram(args);
  EXPECT_EQ(text.status, json.status);
  // A refusal's reason, or the note of a file that is replaced, follows in brackets.
  const std::string note =
      c.kind.empty() ? "" : " (" + verdict.at("reason").get<std::string>() + ")";
  const std::string expectedLine =
      c.file + (c.replaces ? ": wird ersetzt" : ": wird nicht ersetzt") + note;
  EXPECT_EQ(text.OutLines(),
            (Strings{expectedLine,
                     c.replaces ? "1 von 1 Datei würde ersetzt, nichts wurde geschrieben"
                                : "0 von 1 Datei würden ersetzt, nichts wurde geschrieben"}));
  EXPECT_EQ(Tree(folder.Path()), before) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliCheckTest,
    ::testing::Values(CheckCase{"fits its slot", "a.txd", 4096, true, true, "", ""},
                      CheckCase{"no entry", "none.txd", 10, true, false, "noEntry", "kein Eintrag"},
                      CheckCase{"an entry only in other case", "upper.txd", 10, true, false,
                                "caseOnly", "\"UPPER.TXD\""},
                      CheckCase{"a name with a leading blank, as an entry has it", " blank.txd", 10,
                                true, false, "noEntry", "ohne Leer- und Steuerzeichen"},
                      CheckCase{"larger than its slot", "a.txd", 4100, true, false, "tooLarge",
                                "um 4 Bytes größer"},
                      CheckCase{"records of differing bytes, with backup: the first one",
                                "differ.txd", 10, true, true, "firstRecordOnly",
                                "nur Eintrag Nr. 4, den das Spiel liest; Eintrag Nr. 5 desselben "
                                "Namens bleibt, wie er ist"},
                      CheckCase{"records of differing bytes, without backup", "differ.txd", 10,
                                false, true, "", ""},
                      CheckCase{"records of the same bytes", "same.txd", 10, true, true, "", ""},
                      CheckCase{"a slot that overlaps another name's", "wide.txd", 10, true, false,
                                "overlap", "\"inner.txd\""},
                      CheckCase{"a foreign file where the copy would go", "a.txd", 10, true, false,
                                "foreignFile", "keine Backup-Kopie", InBackup::Foreign},
                      CheckCase{"a foreign file, without backup", "a.txd", 10, false, true, "", "",
                                InBackup::Foreign},
                      CheckCase{"an older copy that is kept", "a.txd", 10, true, true,
                                "keepsOlderCopy", "bleibt", InBackup::OlderCopy}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Standard output is a file here, as for a script: its lines are in one encoding, the German
// texts and the names in them alike.
TEST(CliTextTest, ALineNamingAFileIsInOneEncodingThroughout) {
  JobScene s;
  s.Input("\xe4.txd", "x");  // "ä" in the ANSI code page of Western Windows, and no UTF-8
  const ProgramRun run = RunProgram({"check", s.archive.img, s.in});
  EXPECT_EQ(run.status, 1);
#ifdef _WIN32
  // There names are in the ANSI code page, and come out converted from it like the rest.
  if (::GetACP() != 1252) {
    GTEST_SKIP() << "the expected form is that of code page 1252";
  }
  const std::string name = "\xc3\xa4.txd";
#else
  const std::string name = "\xe4.txd";  // a name is its bytes
#endif
  EXPECT_EQ(run.OutLines(),
            (Strings{name + ": wird nicht ersetzt (kein Eintrag dieses Namens im Archiv)",
                     "0 von 1 Datei w\xc3\xbcrden ersetzt, nichts wurde geschrieben"}));
}

TEST(CliCheckFolderTest, EachFileOfAFolderIsJudgedInTheOrderAnImportTakesThem) {
  JobScene s;
  s.Input("c.txd", "c");
  s.Input("B.dff", "b");
  s.Input("a.txd", "a");
  const ProgramRun run = RunProgram({"check", s.archive.img, s.in});
  EXPECT_EQ(run.status, 1);
  const Strings lines = run.OutLines();
  ASSERT_EQ(lines.size(), 4U);
  EXPECT_EQ(lines[0], "a.txd: wird ersetzt");
  EXPECT_EQ(lines[1].rfind("B.dff: wird nicht ersetzt (", 0), 0U) << lines[1];
  EXPECT_EQ(lines[2], "c.txd: wird ersetzt");
}

TEST(CliCheckFolderTest, AnArchiveWithoutItsDirectoryEndsTheCheckWithStatusTwo) {
  JobScene s;
  s.Input("a.txd", "a");
  fs::remove(s.archive.dir);
  const ProgramRun run = RunProgram({"check", s.archive.img, s.in});
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(run.OutLines().size(), 1U);
  EXPECT_EQ(run.out.rfind("Der Vorgang wurde abgebrochen: ", 0), 0U) << run.out;
  EXPECT_NE(run.out.find(s.archive.dir), std::string::npos);
}

}  // namespace
}  // namespace sw::cli::test
