// The run record's counters and the summary messages made of its names and outcomes.
#include "jobs/RunRecord.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sw::jobs {
namespace {

// Start zeroes the counters and leaves the name slots filled, so a reader has to stop at
// ErrorCount. That is why the joined list is empty here while slot 0 still holds a name.
TEST(RunRecordTest, StartResetsTheCountersButNotTheNames) {
  RunRecord record;
  record.Count(Replaced("ok.txd", "in/ok.txd"));
  record.Count(NoEntry("a.txd", {}));
  record.Start();
  EXPECT_EQ(record.ReplacedCount, 0);
  EXPECT_EQ(record.ErrorCount, 0);
  EXPECT_EQ(JoinErrorNames(record), "");
  EXPECT_EQ(record.ErrorNames[0], "a.txd");  // stale, outside the meaningful part
}

TEST(RunRecordTest, FailureMessageListsTheNamesInTheOrderTheyFailed) {
  RunRecord record;
  record.Start();
  // The names are out of alphabetical order on purpose: a list that sorted them would fail here.
  for (const char* name : {"c.txd", "a.txd", "b.dff"}) {
    record.Count(NoEntry(name, {}));
  }
  record.Count(Replaced("ok.txd", "in/ok.txd"));
  // Each name carries its own ", ", the last one too, and FailureMessage puts the list in
  // unchanged, so its text ends with the separator.
  EXPECT_EQ(JoinErrorNames(record), "c.txd, a.txd, b.dff, ");
  EXPECT_EQ(FailureMessage(record, JoinErrorNames(record)),
            "Es sind 3 Fehler aufgetreten! Dateien: c.txd, a.txd, b.dff, ");
  // The plural is fixed, even for a count of one.
  EXPECT_EQ(ReplacedMessage(record), "1 Texturen ersetzt!");
}

TEST(RunRecordTest, FailuresBeyondTheNameSlotsAreCountedAndMentioned) {
  RunRecord record;
  record.Start();
  // Slots 0 to 1000 take the first 1001 names, f0 to f1000; the other failures raise only
  // ErrorCount.
  for (int i = 0; i < 1500; ++i) {
    record.Count(NoEntry(std::string("f").append(std::to_string(i)), {}));
  }
  EXPECT_EQ(record.ErrorCount, 1500);
  EXPECT_EQ(record.ErrorNames[1000], "f1000");
  const std::string list = JoinErrorNames(record);
  // "f1000, " is 7 characters long, so finding it at size - 7 proves that it ends the list.
  EXPECT_EQ(list.rfind("f1000, "), list.size() - 7);
  EXPECT_EQ(list.find("f1001"), std::string::npos);
  // The suffix counts the failures without a slot: 1500 - 1001 = 499.
  EXPECT_EQ(FailureMessage(record, list),
            "Es sind 1500 Fehler aufgetreten! Dateien: " + list + "... und 499 weitere");

  record.Start();
  // 1001 failures fill the slots exactly, the largest count that gets no suffix.
  for (int i = 0; i < 1001; ++i) {
    record.Count(NoEntry("g", {}));
  }
  EXPECT_EQ(FailureMessage(record, "x, "), "Es sind 1001 Fehler aufgetreten! Dateien: x, ");
}

// Every failure with its reason, whatever its kind, in the failure message's order; the files
// that were done are not named.
TEST(RunRecordTest, TheReasonsNameEveryFailureInTheOrderOfTheFailureMessage) {
  RunRecord record;
  record.Start();
  EXPECT_EQ(ReasonsMessage(record), "");
  // A refusal brings its own reason text; the other failures below have theirs made from their
  // kind and values.
  record.Count(Refused("a.txd", "in/a.txd", "foreignFile", "Grund eins"));
  record.Count(Replaced("ok.txd", "in/ok.txd"));
  record.Count(NoEntry("x.txd", "in/x.txd"));
  // 2049 - 2048 leaves an excess of 1, which checks the singular "Byte".
  record.Count(TooLarge("big.txd", "in/big.txd", 2049, 2048));
  // The third argument is the spelling found in the archive; with it the reason names that entry
  // instead of only saying there is none.
  record.Count(NoEntry("A.DFF", "in/A.DFF", "a.dff"));
  record.Count(EmptySlot("e.txd", "in/e.txd"));
  record.Count(WrittenBack("back.txd", "set/back.txd"));
  EXPECT_EQ(ReasonsMessage(record),
            "Die Fehler im Einzelnen:\n"
            "a.txd: Grund eins\n"
            "x.txd: kein Eintrag dieses Namens im Archiv\n"
            "big.txd: um 1 Byte größer als der Platz des Eintrags (2048 Bytes)\n"
            "A.DFF: kein Eintrag dieses Namens; im Archiv steht \"a.dff\" (anders geschrieben)\n"
            "e.txd: der Eintrag hat keinen Platz (0 Sektoren)");
  // The order is fixed: failures, reasons, replaced count, and after them the abort message if
  // there is one.
  EXPECT_EQ(SummaryMessages(record, std::nullopt),
            (std::vector<std::string>{FailureMessage(record, JoinErrorNames(record)),
                                      ReasonsMessage(record), ReplacedMessage(record)}));
  EXPECT_EQ(SummaryMessages(record, "kaputt").back(), AbortMessage("kaputt"));

  record.Start();
  record.Count(Replaced("ok.txd", "in/ok.txd"));
  // Without failures, both the failure message and the reasons are left out rather than added as
  // empty strings.
  EXPECT_EQ(SummaryMessages(record, std::nullopt),
            (std::vector<std::string>{ReplacedMessage(record)}));
}

TEST(RunRecordTest, TheReasonsStopWhereTheFailureMessageStopsNamingFiles) {
  RunRecord record;
  record.Start();
  for (int i = 0; i < 1003; ++i) {
    // The size exceeds the slot by i bytes, so each reason can be told by its number: f1000 is
    // 1000 bytes too large.
    record.Count(TooLarge("f" + std::to_string(i), {}, 4096 + static_cast<unsigned>(i), 4096));
  }
  const std::string reasons = ReasonsMessage(record);
  EXPECT_NE(reasons.find("\nf1000: um 1000 Bytes größer"), std::string::npos);
  EXPECT_EQ(reasons.find("f1001"), std::string::npos);
  // Of 1003 failures 1001 are named, which leaves f1001 and f1002 for the closing line.
  EXPECT_TRUE(reasons.ends_with("\n... und 2 weitere")) << reasons.substr(reasons.size() - 40);
}

TEST(RunRecordTest, TheGrowthMessageCountsEntriesAndSectorsInTheirNumber) {
  const struct {
    std::int32_t entries;
    std::uint64_t sectors;
    const char* text;
  } rows[] = {
      {0, 0, ""},
      {1, 1, "1 Eintrag wurde ans Archivende geschrieben; das Archiv ist um 1 Sektor gewachsen"},
      {3, 7,
       "3 Einträge wurden ans Archivende geschrieben; das Archiv ist um 7 Sektoren gewachsen"},
      {2, 0, "2 Einträge wurden ans Archivende geschrieben; das Archiv ist dabei nicht gewachsen"},
      // Only new entries, which have a message of their own.
      {0, 2, "Das Archiv ist um 2 Sektoren gewachsen"},
  };
  for (const auto& row : rows) {
    RunRecord record;
    record.Start();
    record.Count(Replaced("a.txd", "in/a.txd"));
    record.GrownEntries = row.entries;
    record.GrownSectors = row.sectors;
    EXPECT_EQ(GrowthMessage(record), row.text);
    const std::vector<std::string> summary = SummaryMessages(record, "kaputt");
    // The replaced and abort messages are present in each row; a growth text that isn't empty
    // makes the third.
    EXPECT_EQ(summary.size(), std::string(row.text).empty() ? 2U : 3U);
    EXPECT_EQ(summary.front(), ReplacedMessage(record)) << "growth follows the replaced message";
    // Start has to clear the growth fields as well, or a reused record would report the growth of
    // the run before.
    record.Start();
    EXPECT_EQ(GrowthMessage(record), "");
  }
}

TEST(RunRecordTest, ReplacedAndAbortMessages) {
  RunRecord record;
  record.Start();
  // A run that replaced nothing still gets its count.
  EXPECT_EQ(ReplacedMessage(record), "0 Texturen ersetzt!");
  EXPECT_EQ(AbortMessage("Datei \"/a/gta3.img\" konnte nicht geöffnet werden"),
            "Der Vorgang wurde abgebrochen: Datei \"/a/gta3.img\" konnte nicht geöffnet werden");
}

}  // namespace
}  // namespace sw::jobs
