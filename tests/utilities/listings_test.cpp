// The informative listings on the virtual console, the text file and the printer's byte
// stream: the limits and their refusal, the selection and words of each kind, the closing
// line, and the pages on the printer.
#include "utilities/listings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../platform/cups_server.h"
#include "../shell/program_folder.h"
#include "../store/declaration_fixture.h"
#include "platform/cp850.h"
#include "platform/date.h"
#include "shell/form.h"
#include "shell/output_state.h"
#include "shell/state.h"
#include "store/run_state.h"
#include "store/settings.h"

using namespace mx;
using namespace mx::platform::literals;
using mx::store::testing::Company;
namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened reads as an empty string, because the stream fails
// and the iterator starts at its end.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The pieces of `bytes` between the separators.
std::vector<std::string> split(const std::string& bytes, const std::string& separator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Each search starts just after the previous separator, so neighbouring separators give an empty
  // piece between them.
  for (std::size_t at; (at = bytes.find(separator, start)) != std::string::npos;
       start = at + separator.size())
    out.push_back(bytes.substr(start, at - start));
  // The tail after the last separator is always kept, so bytes ending in a separator yield an
  // empty last piece; the printer test relies on this after the final form feed.
  out.push_back(bytes.substr(start));
  return out;
}

// Nine blanks, the width of a state word such as "INACABADA", standing for a column whose state
// this kind does not list.
const std::string kWords9 = "         ";
const std::string kDashes74(74, '-');

// The header of a page as its lines read, from line 0.
std::vector<std::string> header(const std::string& title) {
  // The header is seven lines, so on each page the first company line is at index 7.
  return {"",
          "     Fecha : 30-06-19",
          "",
          "             " + title,
          "",
          "     NUMERO  NOMBRE" + std::string(31, ' ') + "I.SOCIED. BAL./PER. MEM./I.G.",
          "     " + kDashes74};
}

// A company line as the text file holds it (trailing blanks removed).
std::string companyLine(const std::string& number, const std::string& name,
                        const std::string& words) {
  // The number is expected already padded to three characters; for "  1" and "UNO SA" this prefix
  // is 19 characters long.
  std::string line = "        " + number + "  " + name;
  // The prefix is padded to 49 characters, and the words begin after one more blank, at column 50;
  // the 19-character example above gets 30 blanks.
  line += std::string(49 - line.size(), ' ') + " " + words;
  // The expected text-file line has its trailing blanks trimmed, so a row whose last columns are
  // blank ends at its last word.
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

class Listings : public store::testing::DeclarationTest {
 protected:
  // The date gives the header's "Fecha : 30-06-19", and MLONG sets the page length that the
  // printer test splits its pages by.
  void SetUp() override {
    DeclarationTest::SetUp();
    here_ = std::make_unique<shell::testing::InFolder>(folder.path());
    shell::setConfirm(true);
    store::runState().MFECHA = platform::Date::fromYmd(2019, 6, 30);
    store::runState().MLONG = 66;
    // The printer subclass sets MMEMIMPWIN back to "-"; while it is "+", these tests find their
    // output in LISSOCIE.TXT.
    store::settings().setText("MMEMIMPWIN", "+");
    store::settings().setText("MMEMIMPRE", "+");
    // The viewer records the file it was given.
    const fs::path viewer = folder.path() / "viewer.sh";
    // The script writes each argument it receives followed by '|' into the file args, so a test
    // can check which file was handed to the viewer.
    std::ofstream(viewer) << "#!/bin/sh\nprintf '%s|' \"$@\" > " << (folder.path() / "args")
                          << "\n";
    // The owner needs execute permission to run the script.
    fs::permissions(viewer, fs::perms::owner_all);
    store::settings().setText("MMEMDIRWIN", viewer.string());
  }
  // The folder guard is released before the base fixture's own teardown runs.
  void TearDown() override {
    here_.reset();
    DeclarationTest::TearDown();
  }

  // Runs listing `kind` with the keys typed; false when the keys ran out first.
  bool listing(char kind, const std::string& keys) {
    // The listing reads which kind to produce from MOPCION.
    shell::shellState().MOPCION = std::string(1, kind);
    // The keys go in as CP850, matching the bytes the console reads.
    con.type(platform::toCp850(keys));
    // ScriptExhausted reports that the listing asked for more keys than were typed.
    try {
      util::ENTRALIS();
      return true;
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
  }

  std::string listingFile() { return readFile(folder.path() / "LISSOCIE.TXT"); }
  std::vector<std::string> fileLines() { return split(listingFile(), "\r\n"); }

  // The message line from column 4 as it stood at the last key read.
  std::string lastMessage(int width) { return con.shot(con.screens.size() - 1, 23, 4, width); }

  // It is held by pointer so it can be created after the base fixture's SetUp and released before
  // its TearDown.
  std::unique_ptr<shell::testing::InFolder> here_;
};

// ---- Limits ---------------------------------------------------------------------------------

TEST_F(Listings, ALowerLimitAboveTheUpperOneIsRefusedAndBothAreAskedAgain) {
  // The keys give lower 5 and upper 3, which is refused; then 0 and 999 are accepted, and "-"
  // leaves at the confirmation.
  addCompany({4, "CUATRO SA"});
  ASSERT_TRUE(listing('4', "5\r3\r0\r999\r-"));
  // The screen as the lower limit was asked again.
  std::size_t again = 0;
  // The scan looks through the recorded screens for the first one that shows the refusal.
  while (again < con.screens.size() && con.shot(again, 10, 10, 22) != "¡ LIMITES NO VALIDOS !")
    ++again;
  ASSERT_LT(again, con.screens.size()) << "the refusal was never shown";
  // No company 5 exists, so the lower limit shows the generic words.
  EXPECT_EQ(con.shot(again, 8, 35, 15), "LIMITE INFERIOR");
  // On the last screen the refusal has been cleared, and the accepted limits 0 and 999 show their
  // whole-range words.
  EXPECT_EQ(row(10, 10, 22), std::string(22, ' '));
  EXPECT_EQ(row(8, 35, 24), "DESDE LA EMPRESA INICIAL");
  EXPECT_EQ(row(9, 35, 22), "HASTA LA EMPRESA FINAL");
  EXPECT_EQ(lastMessage(68),
            "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir  ¡ PREPARE LA IMPRESORA !");
  // One bell for the refusal and one for the confirmation.
  EXPECT_EQ(con.bellCount(), 2) << "the refusal and the confirmation";
  EXPECT_FALSE(fs::exists(folder.path() / "LISSOCIE.TXT")) << "\"-\" leaves before any output";
}

TEST_F(Listings, EachLimitIsDescribedBesideIt) {
  // A limit that names a company shows its name; one that names no company shows the generic
  // words; 0 and 999 show the whole-range words.
  addCompany({4, "CUATRO SA"});
  struct Case {
    const char* keys;
    const char* lower;
    const char* upper;
  } cases[] = {
      {"4\r4\r-", "CUATRO SA", "CUATRO SA"},
      {"3\r7\r-", "LIMITE INFERIOR", "LIMITE SUPERIOR"},
      {"0\r999\r-", "DESDE LA EMPRESA INICIAL", "HASTA LA EMPRESA FINAL"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(listing('1', c.keys)) << c.keys;
    // The padding checks that the rest of the 44-character field is blank, so no longer earlier
    // description is left behind.
    EXPECT_EQ(row(8, 35, 44), c.lower + std::string(44 - std::string(c.lower).size(), ' '))
        << c.keys;
    EXPECT_EQ(row(9, 35, 44), c.upper + std::string(44 - std::string(c.upper).size(), ' '))
        << c.keys;
  }
}

// ---- Text file ------------------------------------------------------------------------------

TEST_F(Listings, TheTotalListingWritesEveryCompanyAndAClosingLineOfZeroCounters) {
  // The three states map to words as follows: "  " and "L " give INACABADA, "- " gives PTE.IMPR.
  // and "+ " gives IMPRESA. The deleted company 3 is not listed, so three of the four companies
  // are counted.
  addCompany({1, "UNO SA", "  ", false, "  ", "  ", "  "});
  addCompany({2, platform::toCp850("DOS Y ESPAÑA SL"), "  ", false, "L ", "- ", "+ "});
  addCompany({3, "BORRADA SA", "  ", true});
  addCompany({998, "ULTIMA SA", "  ", false, "+ ", "+ ", "- "});
  ASSERT_TRUE(listing('4', "0\r999\r "));
  std::vector<std::string> expected = header(" 2.4.- LISTADO TOTAL DE DECLARANTES");
  expected.push_back(companyLine("  1", "UNO SA", "INACABADA INACABADA INACABADA"));
  expected.push_back(companyLine("  2",
                                 "DOS Y ESPA\xD1"
                                 "A SL",
                                 "INACABADA PTE.IMPR. IMPRESA"));
  expected.push_back(companyLine("998", "ULTIMA SA", "IMPRESA   IMPRESA   PTE.IMPR."));
  // The total listing leaves all three column counters at 0.
  expected.push_back("          3  DECLARACIONES LISTADAS" + std::string(21, ' ') + "  0" +
                     std::string(7, ' ') + "  0" + std::string(7, ' ') + "  0");
  EXPECT_EQ(fileLines(), expected);
  EXPECT_EQ(listingFile().find('\x0c'), std::string::npos);
  // The viewer was given the text file's name.
  EXPECT_EQ(readFile(folder.path() / "args"), "LISSOCIE.TXT|");
  EXPECT_EQ(store::settings().text("MMEMLASER"), "-");
  // The output route is back on the screen after the listing.
  EXPECT_EQ(shell::outputState().route, shell::OutputRoute::Screen);
}

// Kinds 1 to 3 over the same companies: who is listed, which words, and the counters.
TEST_F(Listings, EachKindListsItsCompaniesWithTheWordsOfItsStates) {
  // Kind 1 lists a company for any unfinished column, kind 2 for any "- " and kind 3 for any "+ ".
  // The counters count the listed states column by column, so for kind 3 the columns give 2
  // (IMPRESA, MIXTA), 2 (CALCULADA, IMPRESA) and 3.
  addCompany({10, "ABIERTA", "  ", false, "  ", "  ", "  "});
  addCompany({11, "CALCULADA", "  ", false, "L ", "+ ", "+ "});
  // The tax return closed and the notes reopened.
  addCompany({12, "REABIERTA", "  ", false, "- ", "- ", "  "});
  addCompany({13, "IMPRESA", "  ", false, "+ ", "+ ", "+ "});
  addCompany({14, "MIXTA", "  ", false, "+ ", "- ", "+ "});
  struct Case {
    char kind;
    std::string title;
    std::vector<std::string> lines;
    std::string counters;
  } cases[] = {
      {'1',
       " 2.1.- LISTADO DE DECLARACIONES INACABADAS",
       {companyLine(" 10", "ABIERTA", "INACABADA INACABADA INACABADA"),
        companyLine(" 11", "CALCULADA", "INACABADA"),
        companyLine(" 12", "REABIERTA", kWords9 + " " + kWords9 + " INACABADA")},
       "  2         1         2"},
      {'2',
       " 2.2.- LISTADO DE DECLARACIONES PENDIENTES DE IMPRIMIR",
       {companyLine(" 12", "REABIERTA", "PTE.IMPR. PTE.IMPR."),
        companyLine(" 14", "MIXTA", kWords9 + " PTE.IMPR.")},
       "  1         2         0"},
      {'3',
       " 2.3.- LISTADO DE DECLARACIONES IMPRESAS",
       {companyLine(" 11", "CALCULADA", kWords9 + " IMPRESA   IMPRESA"),
        companyLine(" 13", "IMPRESA", "IMPRESA   IMPRESA   IMPRESA"),
        companyLine(" 14", "MIXTA", "IMPRESA   " + kWords9 + " IMPRESA")},
       "  2         2         3"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(listing(c.kind, "0\r999\r ")) << c.kind;
    std::vector<std::string> expected = header(c.title);
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    // The closing line starts with the number of companies this kind listed.
    expected.push_back("          " + std::to_string(c.lines.size()) + "  DECLARACIONES LISTADAS" +
                       std::string(21, ' ') + c.counters);
    EXPECT_EQ(fileLines(), expected) << c.kind;
  }
}

TEST_F(Listings, TheLimitsBoundTheCompaniesListed) {
  for (int n = 1; n <= 9; ++n) addCompany({n, "EMPRESA " + std::to_string(n)});
  // The limits are inclusive: companies 3, 4 and 5 are listed, giving 7 header lines, 3 company
  // lines and 1 closing line.
  ASSERT_TRUE(listing('4', "3\r5\r "));
  const std::vector<std::string> lines = fileLines();
  ASSERT_EQ(lines.size(), 7u + 3u + 1u);
  EXPECT_EQ(lines[7], companyLine("  3", "EMPRESA 3", "INACABADA INACABADA INACABADA"));
  EXPECT_EQ(lines[9], companyLine("  5", "EMPRESA 5", "INACABADA INACABADA INACABADA"));
}

TEST_F(Listings, NothingToListIsToldAndNoFileIsWritten) {
  addCompany({1, "UNO SA", "  ", false, "- ", "- ", "- "});
  // The only company has no "+ " state, so kind 3 has nothing to list.
  ASSERT_TRUE(listing('3', "0\r999\r x"));
  EXPECT_EQ(lastMessage(34), "¡ NO HAY DECLARACIONES IMPRESAS ! ");
  EXPECT_FALSE(fs::exists(folder.path() / "LISSOCIE.TXT"));
}

TEST_F(Listings, TheTextFileCarriesOneHeaderHoweverManyPages) {
  for (int n = 1; n <= 120; ++n) addCompany({n, "EMPRESA " + std::to_string(n)});
  ASSERT_TRUE(listing('4', "0\r999\r "));
  const std::vector<std::string> lines = fileLines();
  // 120 company lines follow one header, so the closing line lands at index 7 + 120 = 127.
  ASSERT_EQ(lines.size(), 7u + 120u + 1u);
  EXPECT_EQ(lines[127].substr(0, 35), "        120  DECLARACIONES LISTADAS");
  int headers = 0;
  for (const std::string& l : lines) headers += l.find("Fecha :") != std::string::npos;
  EXPECT_EQ(headers, 1);
  EXPECT_EQ(listingFile().find('\x0c'), std::string::npos);
}

// ---- Printer --------------------------------------------------------------------------------

class ListingsOnPrinter : public Listings {
 protected:
  // A single print server is shared by the whole suite and stopped after its last test.
  static void SetUpTestSuite() { server_ = std::make_unique<platform::testing::CupsServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    Listings::SetUp();
    ASSERT_TRUE(server_->running()) << server_->startLog();
    // With "-", the listing is sent to the printer queue rather than the viewer.
    store::settings().setText("MMEMIMPWIN", "-");
  }
  static inline std::unique_ptr<platform::testing::CupsServer> server_;
};

TEST_F(ListingsOnPrinter, PagesOfLength66Hold48CompanyLinesEachUnderTheirHeader) {
  ASSERT_TRUE(server_->addQueue("office").succeeded());
  shell::outputState().printerQueue = "office";
  for (int n = 1; n <= 100; ++n) addCompany({n, "EMPRESA " + std::to_string(n)});
  ASSERT_TRUE(listing('4', "0\r999\r ")) << con.dump();
  const std::optional<std::string> bytes = server_->received("office");
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->substr(0, 3),
            "\x1b"
            "CB");
  // Each page ends with a form feed, so the three pages leave an empty fourth piece after the last
  // one.
  const std::vector<std::string> pages = split(bytes->substr(3), "\x0c\r");
  ASSERT_EQ(pages.size(), 4u) << "three pages, each ended by a form feed";
  EXPECT_EQ(pages[3], "");
  // On the printer the title carries a trailing blank, and the lines are not trimmed.
  const std::vector<std::string> head = header(" 2.4.- LISTADO TOTAL DE DECLARANTES ");
  int number = 1;
  for (std::size_t p = 0; p < 3; ++p) {
    const std::vector<std::string> lines = split(pages[p], "\r\n");
    ASSERT_GE(lines.size(), head.size()) << p;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), head) << p;
    // With MLONG 66, each page holds 48 companies, so the 100 companies fill pages of 48, 48 and
    // 4; only the last page adds the closing line.
    const std::size_t companies = p < 2 ? 48 : 4;
    ASSERT_EQ(lines.size(), 7 + companies + (p == 2 ? 1 : 0)) << p;
    for (std::size_t i = 0; i < companies; ++i, ++number) {
      const std::string n = std::to_string(number);
      // The number is right-aligned so it ends at column 11, and the line is padded to 50 before
      // the words.
      const std::string line = std::string(8 + 3 - n.size(), ' ') + n + "  EMPRESA " + n;
      EXPECT_EQ(lines[7 + i],
                line + std::string(50 - line.size(), ' ') + "INACABADA INACABADA INACABADA")
          << p << " " << i;
    }
  }
  // The companies came out in order, from 1 to 100, with none missing.
  EXPECT_EQ(number, 101);
  EXPECT_EQ(con.bellCount(), 1) << "only the signal of the confirmation";
}

TEST_F(ListingsOnPrinter, APrinterNotReadyIsAskedForUntilTheUserLeaves) {
  shell::outputState().printerQueue = "absent";
  addCompany({1, "UNO SA"});
  // "x" goes on asking for the printer, and "-" leaves; the queue does not exist, so the printer
  // is never ready.
  ASSERT_TRUE(listing('4', "0\r999\r x-"));
  EXPECT_EQ(lastMessage(59), "¡ IMPRESORA NO PREPARADA !  [-] Salir / Otra tecla continua");
  // Three bells: one for the confirmation, then one each time the printer was found not ready.
  EXPECT_EQ(con.bellCount(), 3);  // the confirmation, then the check twice
  EXPECT_EQ(shell::outputState().route, shell::OutputRoute::Screen);
}

}  // namespace
