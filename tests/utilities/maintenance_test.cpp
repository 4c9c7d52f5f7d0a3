// The file maintenance menu on the virtual console and on the files: rebuilding the indexes
// (reservation marks cleared, another copy reading meanwhile), deleting a declaration, and the
// configuration with its marker file.
#include "utilities/maintenance.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../store/declaration_fixture.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/mem_file.h"
#include "register/company_chooser.h"
#include "store/reservation.h"
#include "store/sections.h"
#include "store/settings.h"
#include "taxentry/new_company.h"

using namespace mx;
using namespace mx::platform::literals;
using mx::store::testing::Company;
namespace fs = std::filesystem;

namespace {

class Maintenance : public mx::store::testing::DeclarationTest {
 protected:
  // Runs ENTRAMAN's option with the keys typed; false when the keys ran out first.
  bool option(const std::string& answer, const std::string& keys) {
    shell::shellState().MOPCION = answer;
    // The keys are converted to CP850 before they are queued, because the scripted console
    // compares and shows text in that code page, including the accented prompts checked later.
    con.type(platform::toCp850(keys));
    try {
      // ENTRAMAN is given F_RENTA as its company chooser, so the delete option picks a company
      // through the same screen as declaration entry.
      util::ENTRAMAN(reg::F_RENTA);
      return true;
    } catch (const platform::ScriptExhausted&) {
      // ScriptExhausted means the program asked for another key after the typed ones ran out. The
      // tests turn it into false, so ASSERT_TRUE(option(...)) also proves the option finished on
      // exactly the keys given.
      return false;
    }
  }

  // The company numbers of the visible records of a table, in record order.
  static std::vector<int> visible(platform::Table& t, const char* field) {
    std::vector<int> numbers;
    // Record numbers run from 1 to recordCount inclusive. Deleted records still hold a number, so
    // they are skipped, not left out of the loop.
    for (std::uint32_t r = 1; r <= t.recordCount(); ++r) {
      t.go(r);
      if (!t.deleted()) numbers.push_back(static_cast<int>(t.getNumber(field)));
    }
    return numbers;
  }
};

// ---- Rebuilding the indexes --------------------------------------------------------------

// A company left marked by a copy that is gone, or by one that still holds it: the rebuild
// clears every mark, and the company is then chosen as a free one.
class RebuildClearsMarks : public Maintenance, public ::testing::WithParamInterface<bool> {};

TEST_P(RebuildClearsMarks, TheCompanyIsChosenAfterwardsAsAFreeOne) {
  // When true, the other user keeps its reservation byte through the rebuild. When false, the
  // holder is dropped first, so the mark on disk has no live owner.
  const bool holderAlive = GetParam();
  addCompany({7, "SIETE", "R "});
  addCompany({8, "OCHO", "R "});
  auto holder = otherUser();
  // Both companies start with CARACTER "R ". The byte lock at company 7's reservation offset
  // stands for another copy holding it.
  ASSERT_TRUE(holder->lockOwnByte(store::reservationLockOffset(7)));
  if (!holderAlive) holder.reset();

  // Both marks are expected to be cleared whether or not the holder is still alive, so the rebuild
  // clears marks regardless of reservation locks.
  util::rebuildIndexes(store::areas());
  EXPECT_EQ(caracterOnDisk(7), "  ");
  EXPECT_EQ(caracterOnDisk(8), "  ");

  // The message is preset so the test can see the chooser clear it. Choosing company 7 then puts
  // its "R " mark back on disk.
  shell::shellState().MOPCION = "1";
  shell::shellState().MMENSAJE = "(+) Alta ";
  con.type("7\r");
  EXPECT_EQ(reg::F_RENTA(), "1");
  EXPECT_EQ(shell::shellState().MMENSAJE, "") << "a free company comes without the note";
  EXPECT_EQ(caracterOnDisk(7), "R ");
}

INSTANTIATE_TEST_SUITE_P(Holder, RebuildClearsMarks, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Alive" : "Gone"; });

// Here the other user holds a record lock on company 8 instead of a reservation byte. The rebuild
// must pass over the record it cannot lock and still clear company 7.
TEST_F(Maintenance, RebuildWithTheCompanyTableLockedElsewhereClearsTheRecordsItCanLock) {
  addCompany({7, "SIETE", "R "});
  addCompany({8, "OCHO", "R "});
  auto other = otherUser();
  ASSERT_TRUE(other->seek(8.0));
  ASSERT_TRUE(other->lockRecord());
  util::rebuildIndexes(store::areas());
  EXPECT_EQ(caracterOnDisk(7), "  ");
  EXPECT_EQ(caracterOnDisk(8), "R ") << "a record another user holds is left alone";
}

// Option 1 first shows its warning and asks for confirmation. A "-" there leaves the mark
// untouched; a second run answered with "+" clears it.
TEST_F(Maintenance, RebuildScreenAsksFirstAndMinusChangesNothing) {
  addCompany({7, "SIETE", "R "});
  ASSERT_TRUE(option("1", "-"));
  EXPECT_EQ(row(3, 1, 78).find("3.1.- RESTAURAR INDICES") != std::string::npos, true);
  EXPECT_EQ(row(8, 17, 41), "¡ ATENCION ! con esta opción se restauran");
  EXPECT_EQ(con.prompts.back(), "¿ CONTINUAR ?   ]  [+] Sí / [-] Salir") << "field at column 19";
  EXPECT_EQ(caracterOnDisk(7), "R ");
  ASSERT_TRUE(option("1", "+"));
  EXPECT_EQ(caracterOnDisk(7), "  ");
}

// Another copy reads section records by key while this one rebuilds every index again and
// again: each record it finds is the one it sought.
TEST_F(Maintenance, IndexesRebuiltWhileAnotherCopyReadsGiveItNoWrongRecord) {
  // Companies are written from 60 down to 1, so record order is the reverse of key order. Company
  // c's first slot holds c * 100 cents (company 7 holds 7.00), which lets each found record be
  // matched to the company that was sought.
  constexpr int kCompanies = 60;
  for (int c = kCompanies; c >= 1; --c) {
    store::SectionValues first{};
    first[0] = platform::Money::fromCents(c * 100);
    store::writeNumeric(datos(), c, "PE", {first, first});
    store::writeNumeric(datos(), c, "B ", {first, first, first, first});
  }
  // The helper gets the data folder, quoted for the shell, and the number of companies. It prints
  // "ready" first and, once stopped, one line of counts.
  const std::string command = std::string(MX_HELPER_DIR) + "/section_reader '" +
                              folder.path().string() + "' " + std::to_string(kCompanies);
  FILE* reader = ::popen(command.c_str(), "r");
  ASSERT_NE(reader, nullptr);
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, reader), nullptr);
  // Waiting for "ready" makes sure the reader is already running before the rebuilds start, so the
  // two overlap.
  ASSERT_EQ(std::string(line), "ready\n");
  // Forty rebuilds in a row give the reader many chances to look up a key while an index is being
  // rewritten.
  for (int i = 0; i < 40; ++i) util::rebuildIndexes(store::areas());
  // The empty STOP file in the data folder tells the helper to finish and print its counts. The
  // second fgets then waits for that line.
  std::ofstream(folder.path() / "STOP") << "";
  ASSERT_NE(std::fgets(line, sizeof line, reader), nullptr);
  ::pclose(reader);
  long reads = 0, wrong = -1, miss = -1;
  // wrong and miss start at -1, so a line sscanf cannot parse can never pass as zero. All three
  // fields must be filled, or the line is printed.
  ASSERT_EQ(std::sscanf(line, "reads %ld wrong %ld miss %ld", &reads, &wrong, &miss), 3) << line;
  EXPECT_GT(reads, 0);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(miss, 0);
}

// ---- Deleting a declaration --------------------------------------------------------------

class DeleteDeclaration : public Maintenance {
 protected:
  void SetUp() override {
    Maintenance::SetUp();
    addCompany({11, "ONCE"});
    addCompany({12, "DOCE"});
    store::SectionValues v{};
    v[0] = platform::Money::fromCents(500);
    // Each company gets 4 "B " and 2 "PE" numeric records and 2 "I3" and 3 "P1" text records. With
    // company 11's extra "A1", the tables hold 13 numeric and 10 text records. That "A1" lies
    // after company 12's records, so the delete has to remove records from the middle of the
    // table.
    for (int c : {11, 12}) {
      store::writeNumeric(datos(), c, "B ", {v, v, v, v});
      store::writeNumeric(datos(), c, "PE", {v, v});
      store::writeText(carac(), c, "I3", {"A", "B"});
      store::writeText(carac(), c, "P1", {"uno", "dos", "tres"});
    }
    // A later section of company 11 after those of 12 in the table.
    store::writeNumeric(datos(), 11, "A1", {v});
  }
};

// The keys "12", Enter and "+" choose company 12 and confirm. Afterwards only company 11's 7
// numeric, 5 text and 1 company record remain visible.
TEST_F(DeleteDeclaration, PlusLeavesNoVisibleRecordOfTheCompanyAndItsNumberIsNotGivenAgain) {
  ASSERT_TRUE(option("2", "12\r+"));
  EXPECT_EQ(visible(datos(), "EMPRESA"), std::vector<int>({11, 11, 11, 11, 11, 11, 11}));
  EXPECT_EQ(visible(carac(), "EMPRESA"), std::vector<int>({11, 11, 11, 11, 11}));
  EXPECT_EQ(visible(empre(), "NUMERO"), std::vector<int>({11}));
  // Keys hold the company number right-aligned in three characters. The failed seeks show the
  // indexes no longer reach company 12's records either.
  EXPECT_FALSE(datos().seek(" 12"));
  EXPECT_FALSE(carac().seek(" 12"));
  EXPECT_EQ(store::heldReservation(), 0u);
  EXPECT_EQ(store::runState().MNUMERO, 0);

  // MNUMERO is set to a junk value so the test can see createCompany assign a number. Getting 13
  // and not 12 shows numbering continues past the deleted company.
  store::runState().MNUMERO = 999;
  con.type("+");
  ASSERT_TRUE(taxentry::createCompany());
  EXPECT_EQ(store::runState().MNUMERO, 13) << "the number of the deleted company is kept";
}

// A "-" at the confirmation cancels. Company 12's reservation mark is cleared and all 13 numeric
// and 10 text records stay.
TEST_F(DeleteDeclaration, MinusFreesTheCompanyAndDeletesNothing) {
  ASSERT_TRUE(option("2", "12\r-"));
  EXPECT_EQ(con.prompts.back(), "¿ CONTINUAR ?   ]  [+] Sí / [-] Salir") << "field at column 19";
  EXPECT_EQ(caracterOnDisk(12), "  ");
  EXPECT_EQ(visible(datos(), "EMPRESA").size(), 13u);
  EXPECT_EQ(visible(carac(), "EMPRESA").size(), 10u);
  // The other user can lock company 12's record, which shows the cancel also released the lock
  // taken when the company was chosen.
  auto other = otherUser();
  ASSERT_TRUE(other->seek(12.0));
  EXPECT_TRUE(other->lockRecord()) << "no lock is kept";
}

// A "-" at the chooser's first prompt leaves before any company is chosen. Both companies and an
// empty message remain.
TEST_F(DeleteDeclaration, LeavingTheChooserChangesNothing) {
  ASSERT_TRUE(option("2", "-"));
  EXPECT_EQ(con.prompts.front(),
            "¿ EMPRESA ?       (.) Buscar / (-) Salir /  ELIJA LA EMPRESA DE TRABAJO");
  EXPECT_EQ(visible(empre(), "NUMERO"), std::vector<int>({11, 12}));
  EXPECT_EQ(shell::shellState().MMENSAJE, "");
}

// ---- Configuration -----------------------------------------------------------------------

class Configuration : public Maintenance {
 protected:
  // The stored values are saved to SOCMEMOR.MEM and then marked unchanged, so whatever the option
  // later writes there is its own doing. The run state is set to match the stored cursor and page
  // length. SOCSOLO1.NEG holds the bytes the SOCSOLO1.POS marker is expected to copy.
  void SetUp() override {
    Maintenance::SetUp();
    store::Settings& s = store::settings();
    s.setText("MMEMCOLOR", "-");
    s.setText("MMEMDIRWIN", "C:\\WINDOWS\\NOTEPAD");
    s.setNumber("MMEMCURSOR", 1, 1);
    s.setNumber("MMEMPAGINA", 66, 3);
    s.setText("MMEMSOLO1", "-");
    store::runState().MCURSOR = 1;
    store::runState().MLONG = 66;
    ASSERT_TRUE(s.save(folder.path() / "SOCMEMOR.MEM"));
    s.markUnchanged();
    std::ofstream(folder.path() / "SOCSOLO1.NEG") << "marca\r\n";
  }
  // Reads back the file the option wrote, not the settings held in memory.
  std::vector<platform::MemVar> saved() {
    return platform::readMemFile(folder.path() / "SOCMEMOR.MEM").vars;
  }
  // The pointer returned points into vars, so it is only valid while that vector lives. It is null
  // when the name is absent.
  static const platform::MemVar* find(const std::vector<platform::MemVar>& vars,
                                      std::string_view name) {
    for (const auto& v : vars)
      if (v.name == name) return &v;
    return nullptr;
  }
};

TEST_F(Configuration, ChangingOnlyTheCursorTakesEffectAtOnceAndIsSaved) {
  // "+" opens the fields; Enter keeps sound and confirm, 3 the cursor (the field is left as it
  // is filled), Enter keeps colour and viewer; the screen shows the values again; Enter accepts.
  ASSERT_TRUE(option("3", "+\r\r3\r\r\r"));
  EXPECT_EQ(con.cursorShape(), platform::CursorShape::Full) << "the cursor changed at once";
  EXPECT_EQ(row(9, 32, 1), "3");
  const auto vars = saved();
  const platform::MemVar* cursor = find(vars, "MMEMCURSOR");
  ASSERT_NE(cursor, nullptr);
  // Numeric variables read from the file come back as double.
  EXPECT_EQ(std::get<double>(cursor->value), 3);
  ASSERT_NE(find(vars, "MMEMDIRWIN"), nullptr);
  // Only the first 18 characters are compared, because the stored text may carry padding after the
  // path.
  EXPECT_EQ(std::get<std::string>(find(vars, "MMEMDIRWIN")->value).substr(0, 18),
            "C:\\WINDOWS\\NOTEPAD");
  // With sound left on, MMEMAVISO holds the bell character. With sound off it is empty, as the
  // next test shows.
  EXPECT_EQ(std::get<std::string>(find(vars, "MMEMAVISO")->value), "\a");
  // MMEMSOLO1 stays "-", so no marker file is made.
  EXPECT_FALSE(fs::exists(folder.path() / "SOCSOLO1.POS"));
}

TEST_F(Configuration, SoundOffEmptiesTheSignalSetting) {
  // The "-" right after "+" answers the sound field and turns it off. The remaining Enters keep
  // the other fields and accept.
  ASSERT_TRUE(option("3", "+-\r\r\r\r\r"));
  EXPECT_EQ(std::get<std::string>(find(saved(), "MMEMAVISO")->value), "");
  EXPECT_EQ(store::settings().text("MMEMAVISO"), "");
}

// solo1 is the MMEMSOLO1 value set before the run. before says whether SOCSOLO1.POS exists
// beforehand, after whether it must exist afterwards, and why names the test instance.
struct MarkerCase {
  const char* why;
  const char* solo1;
  bool before;
  bool after;
};

class MarkerFile : public Configuration, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerFile, FollowsTheSetting) {
  const MarkerCase& c = GetParam();
  // The setting is changed only in memory. A single Enter accepts without opening the fields, and
  // the marker must still follow the setting.
  store::settings().setText("MMEMSOLO1", c.solo1);
  const fs::path marker = folder.path() / "SOCSOLO1.POS";
  if (c.before) std::ofstream(marker) << "marca\r\n";
  ASSERT_TRUE(option("3", "\r"));
  EXPECT_EQ(fs::exists(marker), c.after);
  if (c.after) {
    // The read is capped at 100 bytes, ample for the 7-byte content expected.
    const platform::FileBytes bytes = platform::readRegularFile(marker, 100);
    EXPECT_EQ(bytes.bytes, "marca\r\n");
  }
}

// "+" creates the marker or keeps an existing one; "-" removes it or leaves none.
INSTANTIATE_TEST_SUITE_P(Cases, MarkerFile,
                         ::testing::Values(MarkerCase{"OnMade", "+", false, true},
                                           MarkerCase{"OnKept", "+", true, true},
                                           MarkerCase{"OffRemoved", "-", true, false},
                                           MarkerCase{"OffNone", "-", false, false}),
                         [](const auto& info) { return std::string(info.param.why); });

// With SOCSOLO1.NEG gone, syncMarkerFile reports failure and does not create SOCSOLO1.POS.
TEST_F(Configuration, MarkerWithoutItsOriginalIsReported) {
  fs::remove(folder.path() / "SOCSOLO1.NEG");
  store::settings().setText("MMEMSOLO1", "+");
  EXPECT_FALSE(util::syncMarkerFile(folder.path()));
  EXPECT_FALSE(fs::exists(folder.path() / "SOCSOLO1.POS"));
}

}  // namespace
