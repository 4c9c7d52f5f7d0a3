/*
 * Tests two things: how text is converted for an external viewer, and how the viewer's command is
 * planned and run. It checks the mapping of code-page-850 bytes to Windows bytes and the argv and
 * environment built from a configured program. It also checks runProgram, which starts a program
 * directly with no shell, passes input to it, captures its output and reports how it ended or why
 * it could not start.
 */
#include "platform/viewer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/run_program.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {

// Builds a string from numeric byte values so the high-half codes can be written as numbers; any
// value above 127 wraps into a negative char.
std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

// Each case pairs code-page-850 input with the exact Windows output. Any byte with no counterpart
// becomes one blank, so the output is always the same length as the input.
TEST(ViewerText, SpanishLettersTakeTheirWindowsCodesAndTheRestOfTheHighHalfIsBlank) {
  struct Case {
    std::string cp850;
    std::string windows;
  };
  const Case cases[] = {
      {"A" + bytes({164}) + "o", "A" + bytes({241}) + "o"},  // Año
      {bytes({164, 165, 128, 135, 160, 130, 161, 162, 163}),
       bytes({241, 209, 199, 231, 225, 233, 237, 243, 250})},
      {bytes({144, 181, 214, 224, 233}), "     "},  // É Á Í Ó Ú: capital accents become blanks
      {bytes({129, 166, 167, 255, 176}), "     "},  // ü ª º nbsp ░
      {"^`{|}~" + bytes({127}), "       "},         // signs the viewer file does without
      {bytes({0, 9, 10, 13, 27, 31}), "      "},    // controls
      {"Az 09 !\"#$%&'()*+,-./:;<=>?@[\\]_", "Az 09 !\"#$%&'()*+,-./:;<=>?@[\\]_"},
  };
  for (const Case& c : cases) EXPECT_EQ(toViewerText(c.cp850), c.windows) << c.cp850;
}

// The configured command is split on runs of whitespace, so the leading, trailing and doubled
// spaces in "  cat   -v  " leave just two words. The file name stays one argument even though it
// contains a space and a semicolon.
TEST(ViewerPlan, TheConfiguredProgramRunsWithItsWordsAndTheFileAsOneArgument) {
  const ViewerPlan plan = planViewer("  cat   -v  ", "MY FILE;rm x.TXT", false);
  EXPECT_FALSE(plan.standIn);
  EXPECT_EQ(plan.argv, (std::vector<std::string>{"cat", "-v", "MY FILE;rm x.TXT"}));
  EXPECT_TRUE(plan.environment.empty());
}

// When the configured program is not found, standIn is set. On a terminal, less is run with
// LESSCHARSET=windows added to its environment. Without a terminal, or with a blank setting, argv
// stays empty and there is nothing to run.
TEST(ViewerPlan, LessReadingWindows1252StandsInForAMissingProgramOnlyOnATerminal) {
  const ViewerPlan onTerminal = planViewer("C:\\WINDOWS\\NOTEPAD", "VISSOCIE.TXT", true);
  EXPECT_TRUE(onTerminal.standIn);
  EXPECT_EQ(onTerminal.configuredProgram, "C:\\WINDOWS\\NOTEPAD");
  EXPECT_EQ(onTerminal.argv, (std::vector<std::string>{"less", "VISSOCIE.TXT"}));
  EXPECT_EQ(onTerminal.environment, (std::vector<std::string>{"LESSCHARSET=windows"}));
  // describePlan writes the added environment entries first, then the arguments, all separated by
  // single spaces.
  EXPECT_EQ(describePlan(onTerminal), "LESSCHARSET=windows less VISSOCIE.TXT");

  const ViewerPlan noTerminal = planViewer("C:\\WINDOWS\\NOTEPAD", "VISSOCIE.TXT", false);
  EXPECT_TRUE(noTerminal.standIn);
  EXPECT_TRUE(noTerminal.argv.empty());
  const ViewerPlan blank = planViewer("", "VISSOCIE.TXT", false);
  EXPECT_TRUE(blank.standIn);
  EXPECT_TRUE(blank.argv.empty());
}

// printf repeats its format once for each argument, so each argument comes back in its own
// brackets. If any word had been interpreted by a shell, the marker file would have been created.
TEST(RunProgram, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
  testing::TempDir dir;
  const std::string marker = (dir / "ran").string();
  const std::vector<std::string> argv = {"printf",
                                         "[%s]",
                                         "two words",
                                         "'quoted'",
                                         "\"dq\"",
                                         "a;touch " + marker,
                                         "$(touch " + marker + ")",
                                         "`touch " + marker + "`",
                                         "*"};
  ProgramOptions o;
  o.captureOutput = true;
  const ProgramResult r = runProgram(argv, o);
  ASSERT_TRUE(r.succeeded()) << describeResult(r);
  EXPECT_EQ(r.output, "[two words]['quoted'][\"dq\"][a;touch " + marker + "][$(touch " + marker +
                          ")][`touch " + marker + "`][*]");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(RunProgram, InputIsFedWholeAndTheEndIsReported) {
  // The input is 1 MiB of 'x' with a varied byte every 97 positions, so a lost, reordered or
  // truncated chunk would change the output.
  std::string input(1 << 20, 'x');
  for (std::size_t i = 0; i < input.size(); i += 97) input[i] = static_cast<char>(i % 256);
  ProgramOptions o;
  o.input = input;
  o.captureOutput = true;
  const ProgramResult cat = runProgram({"cat"}, o);
  ASSERT_TRUE(cat.succeeded()) << describeResult(cat);
  EXPECT_EQ(cat.output, input);

  // A program that stops reading early does not stop this one.
  const ProgramResult head = runProgram({"head", "-c", "1"}, o);
  EXPECT_TRUE(head.succeeded()) << describeResult(head);
  EXPECT_EQ(head.output.size(), 1u);

  const ProgramResult failing = runProgram({"sh", "-c", "exit 3"});
  EXPECT_TRUE(failing.started);
  EXPECT_EQ(failing.exitCode, 3);
  EXPECT_EQ(describeResult(failing), "exit status 3");

  // A program that cannot be found is reported through started and error rather than as an exit
  // status; findProgram gives the same answer beforehand.
  const ProgramResult missing = runProgram({"C:\\WINDOWS\\NOTEPAD", "x"});
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_FALSE(findProgram("C:\\WINDOWS\\NOTEPAD"));
  EXPECT_TRUE(findProgram("sh"));
}

TEST(RunProgram, TheEnvironmentGetsTheAddedEntries) {
  ProgramOptions o;
  o.captureOutput = true;
  // Added entries override inherited ones, as HOME shows, and are in place when printenv runs.
  o.environment = {"LESSCHARSET=windows", "HOME=/nowhere"};
  const ProgramResult r = runProgram({"printenv", "LESSCHARSET", "HOME"}, o);
  ASSERT_TRUE(r.succeeded());
  EXPECT_EQ(r.output, "windows\n/nowhere\n");
}

}  // namespace
}  // namespace mx::platform
