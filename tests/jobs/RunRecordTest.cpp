// The run record's counters and the failure message made of its names.
#include "jobs/RunRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace sw::jobs {
namespace {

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
  for (const char* name : {"c.txd", "a.txd", "b.dff"}) {
    record.Count(NoEntry(name, {}));
  }
  record.Count(Replaced("ok.txd", "in/ok.txd"));
  EXPECT_EQ(JoinErrorNames(record), "c.txd, a.txd, b.dff, ");
  EXPECT_EQ(FailureMessage(record, JoinErrorNames(record)),
            "Es sind 3 Fehler aufgetreten! Dateien: c.txd, a.txd, b.dff, ");
  EXPECT_EQ(ReplacedMessage(record), "1 Texturen ersetzt!");
}

TEST(RunRecordTest, FailuresBeyondTheNameSlotsAreCountedAndMentioned) {
  RunRecord record;
  record.Start();
  for (int i = 0; i < 1500; ++i) {
    record.Count(NoEntry(std::string("f").append(std::to_string(i)), {}));
  }
  EXPECT_EQ(record.ErrorCount, 1500);
  EXPECT_EQ(record.ErrorNames[1000], "f1000");
  const std::string list = JoinErrorNames(record);
  EXPECT_EQ(list.rfind("f1000, "), list.size() - 7);
  EXPECT_EQ(list.find("f1001"), std::string::npos);
  EXPECT_EQ(FailureMessage(record, list),
            "Es sind 1500 Fehler aufgetreten! Dateien: " + list + "... und 499 weitere");

  record.Start();
  for (int i = 0; i < 1001; ++i) {
    record.Count(NoEntry("g", {}));
  }
  EXPECT_EQ(FailureMessage(record, "x, "), "Es sind 1001 Fehler aufgetreten! Dateien: x, ");
}

TEST(RunRecordTest, ReplacedAndAbortMessages) {
  RunRecord record;
  record.Start();
  EXPECT_EQ(ReplacedMessage(record), "0 Texturen ersetzt!");
  EXPECT_EQ(AbortMessage("Datei \"/a/gta3.img\" konnte nicht geöffnet werden"),
            "Der Vorgang wurde abgebrochen: Datei \"/a/gta3.img\" konnte nicht geöffnet werden");
}

}  // namespace
}  // namespace sw::jobs
