// Starting another program: this test program, started again to play the part a case asks for.
#include "devtools/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/WaitBound.h"

namespace sw::devtools {
namespace {

namespace fs = std::filesystem;

// Makes this program play a part in place of the tests: the part's name and its words follow.
constexpr std::string_view kPlay = "--play";
constexpr const char* kGivenVariable = "SEKTORWERK_DEVTOOLS_GIVEN";
constexpr const char* kKeptVariable = "SEKTORWERK_DEVTOOLS_KEPT";

// The parts. Each writes only what its case reads.
int Play(std::string_view part, const std::vector<std::string>& words) {
  if (part == "arguments") {  // each word on a line of its own, in brackets
    for (const std::string& word : words) {
      std::printf("[%s]\n", word.c_str());
    }
    return 0;
  }
  if (part == "streams") {  // that many bytes to each stream, in turns, then status 3
    const std::size_t count = std::stoul(words.at(0));
    const std::string out(1000, 'o');
    const std::string err(1000, 'e');
    for (std::size_t done = 0; done < count; done += out.size()) {
      const std::size_t n = std::min(out.size(), count - done);
      std::fwrite(out.data(), 1, n, stdout);
      std::fwrite(err.data(), 1, n, stderr);
    }
    return 3;
  }
  if (part == "where") {  // its working folder and the two variables, a line each
    std::printf("%s\n", fs::current_path().string().c_str());
    for (const char* name : {kGivenVariable, kKeptVariable}) {
      const char* value = std::getenv(name);
      std::printf("%s\n", value != nullptr ? value : "(none)");
    }
    return 0;
  }
  if (part == "echo") {  // its input to its output, and "|end" at the input's end
    for (int c = std::fgetc(stdin); c != EOF; c = std::fgetc(stdin)) {
      std::fputc(c, stdout);
    }
    std::fputs("|end", stdout);
    return 0;
  }
  return 2;
}

ProgramStart Playing(std::string_view part, const std::vector<std::string>& words = {}) {
  ProgramStart start;
  start.program = ThisProgram();
  start.arguments = {std::string(kPlay), std::string(part)};
  start.arguments.insert(start.arguments.end(), words.begin(), words.end());
  start.output = Stream::Pipe;
  start.error = Stream::Pipe;
  return start;
}

void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
  ::_putenv_s(name, value);
#else
  ::setenv(name, value, 1);
#endif
}

TEST(ProgramRunTest, EachArgumentArrivesAsItWasGiven) {
  // The ones a Windows command line must quote, and the backslashes before a quote.
  // "Brücke.txd" in UTF-8, whose bytes come back through the ANSI code page on Windows too.
  const std::string umlaut = "Br\xc3\xbc" + std::string("cke.txd");
  const std::vector<std::string> arguments = {
      "plain",        "with blank",  "",    "tab\there", "quote\"inside", "\"quoted\"", "ends in\\",
      "two\\\\\"one", "C:\\spiel\\", umlaut};
  const ProgramRun run = RunProgram(Playing("arguments", arguments));
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> expected;
  expected.reserve(arguments.size());
  for (const std::string& argument : arguments) {
    expected.push_back("[" + argument + "]");
  }
  EXPECT_EQ(run.OutLines(), expected);
  EXPECT_EQ(run.err, "");
}

TEST(ProgramRunTest, OutputAndErrorAreReadApartAndWholeBeyondWhatAPipeHolds) {
  // A program writes on into one stream only while the other is read meanwhile.
  const std::size_t count = 1 << 20;
  const ProgramRun run = RunProgram(Playing("streams", {std::to_string(count)}));
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, std::string(count, 'o'));
  EXPECT_EQ(run.err, std::string(count, 'e'));
}

TEST(ProgramRunTest, ErrorLedToTheOutputIsReadWithIt) {
  ProgramStart start = Playing("streams", {"5000"});
  start.error = Stream::Output;
  const ProgramRun run = RunProgram(start);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), 'o'), 5000);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), 'e'), 5000);
  EXPECT_EQ(run.out.size(), 10000U);
  EXPECT_EQ(run.err, "");
}

TEST(ProgramRunTest, TheProgramRunsInTheFolderAndWithTheVariablesGiven) {
  const test::TempFolder folder;
  SetVariable(kGivenVariable, "this process's");
  SetVariable(kKeptVariable, "kept");
  ProgramStart start = Playing("where");
  start.workingFolder = folder.Path();
  start.environment = {{kGivenVariable, "given"}};
  const ProgramRun run = RunProgram(start);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = run.OutLines();
  ASSERT_EQ(lines.size(), 3U) << run.out;
  EXPECT_TRUE(fs::equivalent(lines[0], folder.Path())) << lines[0];
  EXPECT_EQ(lines[1], "given");
  EXPECT_EQ(lines[2], "kept");
}

TEST(StartedProgramTest, WhatIsWrittenToItsInputItReadsUntilTheInputEnds) {
  ProgramStart start = Playing("echo");
  start.input = Stream::Pipe;
  StartedProgram program(start);
  EXPECT_NE(program.Id(), 0U);
  EXPECT_TRUE(program.Write("ping "));
  EXPECT_TRUE(program.Write("pong"));
  program.EndInput();
  std::string out;
  while (program.ReadOutput(out)) {
  }
  EXPECT_EQ(out, "ping pong|end");
  EXPECT_EQ(program.Wait(), 0);
}

TEST(StartedProgramTest, AWaitWithADeadlineSaysWhetherTheProgramEndedAndAHungOneIsEnded) {
  ProgramStart ends = Playing("streams", {"10"});
  ends.output = Stream::Nothing;
  ends.error = Stream::Nothing;
  StartedProgram ending(ends);
  EXPECT_TRUE(ending.WaitFor(test::WaitBound));
  EXPECT_EQ(ending.Wait(), 3);

  // The echo waits for the end of its input, which never comes.
  ProgramStart hangs = Playing("echo");
  hangs.input = Stream::Pipe;
  StartedProgram hanging(hangs);
  EXPECT_FALSE(hanging.WaitFor(std::chrono::milliseconds(50)));
  hanging.Kill();
  EXPECT_TRUE(hanging.WaitFor(test::WaitBound));
  EXPECT_NE(hanging.Wait(), 0);
}

TEST(StartedProgramTest, AProgramThatIsNotThereCannotBeStarted) {
  const test::TempFolder folder;
  ProgramStart start;
  start.program = folder.Path() / "missing";
  EXPECT_THROW(StartedProgram{start}, std::system_error);
}

}  // namespace
}  // namespace sw::devtools

int main(int argc, char** argv) {
  if (argc >= 3 && argv[1] == sw::devtools::kPlay) {
    return sw::devtools::Play(argv[2], std::vector<std::string>(argv + 3, argv + argc));
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
