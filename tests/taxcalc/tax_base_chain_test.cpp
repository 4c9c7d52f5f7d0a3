// The six screens of the tax base chain on the virtual console over a small working folder:
// what each confirmation saves, what abandoning keeps, the recomputation on opening the tax
// base screen, and the refusals.
#include "taxcalc/tax_base_chain.h"

#include "../taxentry/entry_fixture.h"
#include "store/record_lock.h"
#include "store/working_set.h"

namespace mx::taxcalc {
namespace {
namespace key = platform::key;
using namespace platform::literals;
using platform::Date;

// Each test types its keys into con first and then runs the chain. runChain returning true means
// the chain returned before the typed keys ran out. false means it was still waiting for input,
// which the tests use to look at a screen mid-form.
class TaxBaseChain : public taxentry::testing::EntryTest {
 protected:
  static constexpr int kCompany = taxentry::testing::kCompany;

  // Reads the first record of the section for kCompany as a whole set of item values.
  store::SectionValues slots(std::string_view code) { return section(code, 1)[0]; }
  // Item numbers are 1-based as on the screens, so slot("A6", 40) reads index 39.
  Money slot(std::string_view code, int n) { return slots(code)[static_cast<std::size_t>(n - 1)]; }
  void putSection(std::string_view code, std::initializer_list<std::pair<int, Money>> values) {
    // Value-initialized, so every item not listed in values is written as zero.
    store::SectionValues v{};
    for (const auto& [n, m] : values) v[static_cast<std::size_t>(n - 1)] = m;
    store::writeNumeric(store::areas()["DATOS"], kCompany, code, {v});
  }
  // Confirms the correction screens A1 to A5 unrevised.
  void confirmCorrections(int screens = 5) {
    // Each carriage return confirms one screen as shown. The default of 5 covers A1 to A5 and
    // leaves A6 to the caller.
    for (int i = 0; i < screens; ++i) con.type("\r");
  }
  bool runChain(bool& result) {
    // The lambda stores F_SOCAJUST's own result in result, separately from whether the keys ran
    // out.
    return runUntilKeysRunOut([&] { result = F_SOCAJUST(); });
  }
};

// No correction is entered, so the 1,000 placed in A_DIST1[0] reaches A1 item 1 and passes
// unchanged to A6 item 40.
TEST_F(TaxBaseChain, ConfirmingEveryScreenUnrevisedSavesTheWholeChain) {
  store::workingSet().A_DIST1[0] = 1'000_eur;
  confirmCorrections();
  // Confirms A6, the tax base screen.
  con.type("\r");
  bool done = false;
  ASSERT_TRUE(runChain(done));
  EXPECT_TRUE(done);
  for (const char* code : {"A1", "A2", "A3", "A4", "A5", "A6"})
    EXPECT_EQ(recordsOf(code), 1) << code;
  EXPECT_EQ(slot("A1", 1), 1'000_eur);
  EXPECT_EQ(slot("A5", 1), 1'000_eur) << "the running result carried in";
  EXPECT_EQ(slot("A6", 6), 100_eur) << "a percentage of 0 becomes 100";
  EXPECT_EQ(slot("A6", 40), 1'000_eur);
  EXPECT_EQ(companyField("ESTADO"), "  ");
  EXPECT_EQ(companyField("CUENTA"), "- ") << "only the tax return state is reset";
  EXPECT_NE(row(3).find("BASE IMPONIBLE"), std::string::npos) << row(3);
  EXPECT_EQ(row(21, 66, 12), "    1,000.00");
  EXPECT_EQ(recordsOf("CO"), 0) << "not a cooperative";
}

// For each screen k, screens 1 to k-1 are confirmed, then screen k is abandoned either with "-" at
// its prompt or with "+" and then Esc inside the form. Only the screens before k must have a
// record.
TEST_F(TaxBaseChain, AbandoningAScreenKeepsTheScreensBeforeIt) {
  const char* codes[] = {"A1", "A2", "A3", "A4", "A5", "A6"};
  for (int k = 1; k <= 6; ++k) {
    for (const bool escape : {false, true}) {
      SCOPED_TRACE("screen " + std::to_string(k) + (escape ? " Esc" : " -"));
      // Console, forms and shell state are reset so that each pass starts from the first screen.
      con.clear();
      shell::resetForms();
      shell::resetShellState();
      platform::Table& datos = store::areas()["DATOS"];
      // Deletes every DATOS record, locking each one first, so records saved in an earlier pass
      // are not counted again.
      for (datos.goTop(); !datos.eof(); datos.skip(1)) {
        store::RECLOCK(datos, 0);
        datos.markDeleted();
      }
      datos.unlockAll();
      confirmCorrections(k - 1);
      if (escape) {
        con.type("+");
        con.type(key::kEsc);
      } else {
        con.type("-");
      }
      // Starts as true so that the EXPECT_FALSE below proves the chain itself returned false.
      bool done = true;
      ASSERT_TRUE(runChain(done));
      EXPECT_FALSE(done);
      for (int s = 1; s <= 6; ++s)
        EXPECT_EQ(recordsOf(codes[s - 1]), s < k ? 1 : 0) << codes[s - 1];
    }
  }
}

TEST_F(TaxBaseChain, OpeningTheBaseScreenRecomputesWhatAnEarlierScreenChanged) {
  // Saved when the result was 1,000: 200 limited by the base, capitalization 80 (10 % of 800),
  // levelling reduction 50 (under 10 % of 720).
  putSection("A6", {{20, 200_eur},
                    {28, 200_eur},
                    {24, 200_eur},
                    {3, 100_eur},
                    {4, 80_eur},
                    {6, 100_eur},
                    {8, 50_eur},
                    {10, 50_eur},
                    {40, 670_eur}});
  // Without the change, A6 item 1 would be 1,000. The A2 decrease brings it to 500 before A6
  // opens.
  store::workingSet().A_DIST1[0] = 1'000_eur;
  con.type("\r");  // A1
  // "+" opens A2 for editing, the 500 goes on its first line, PgDn leaves the form and the
  // carriage return confirms it.
  con.type("+");   // A2: a decrease of 500 on its first line
  con.type("\r");
  con.type("500\r");
  con.type(key::kPgDn);
  con.type("\r");
  confirmCorrections(3);
  con.type("\r");  // A6
  bool done = false;
  ASSERT_TRUE(runChain(done));
  ASSERT_TRUE(done);
  // Result 500: 200 limited by the base leaves 300; capitalization 10 % of 300 = 30; the
  // levelling reduction 10 % of 270 = 27; base 243.
  EXPECT_EQ(slot("A6", 1), 500_eur);
  // 200 is not above the new result of 500, so item 28 keeps its value.
  EXPECT_EQ(slot("A6", 28), 200_eur);
  EXPECT_EQ(slot("A6", 4), 30_eur);
  EXPECT_EQ(slot("A6", 10), 27_eur);
  EXPECT_EQ(slot("A6", 40), 243_eur);
  EXPECT_EQ(row(21, 66, 12), "      243.00");
}

TEST_F(TaxBaseChain, OffsetAbovePendingIsReplacedAndTheCursorStays) {
  // D5 item 29 supplies the pending offset, which A6 shows as item 21.
  putSection("D5", {{29, 500_eur}});
  store::workingSet().A_DIST1[0] = 10'000_eur;
  confirmCorrections();
  con.type("+");
  // Nine Enters reach item 17, the offset field.
  for (int f = 0; f < 9; ++f) con.type("\r");  // items 15, 16, 18, 20, 3, 29, 41, 5, 6
  con.type("800\r");                           // refused: 500 replaces it, the cursor stays
  con.type("200");
  con.type(key::kPgDn);  // still on item 17: 200 is accepted and the form ends
  con.type("\r");
  bool done = false;
  ASSERT_TRUE(runChain(done));
  ASSERT_TRUE(done);
  EXPECT_EQ(slot("A6", 21), 500_eur);
  EXPECT_EQ(slot("A6", 17), 200_eur);
  EXPECT_EQ(slot("A6", 25), 200_eur);
  // 10,000 - 200 offset = 9,800.
  EXPECT_EQ(slot("A6", 40), 9'800_eur);
}

// Same keys as the test above, but it stops after the refused 800 so the screen can be read.
TEST_F(TaxBaseChain, OffsetAbovePendingShowsThePendingAmount) {
  putSection("D5", {{29, 500_eur}});
  store::workingSet().A_DIST1[0] = 10'000_eur;
  confirmCorrections();
  con.type("+");
  for (int f = 0; f < 9; ++f) con.type("\r");
  con.type("800\r");
  bool done = false;
  EXPECT_FALSE(runChain(done)) << "waits in the field";
  // Row 15 shows the replacement 500 both in the typed column at 49 and in the result column at
  // 66.
  EXPECT_EQ(row(15, 49, 12), "      500.00");
  EXPECT_EQ(row(15, 66, 12), "      500.00");
}

TEST_F(TaxBaseChain, PercentageOutsideOneToAHundredIsRefusedWithAMessage) {
  // Both a percentage below 1 and one above 100 must be refused.
  for (const char* typed : {"0", "150"}) {
    SCOPED_TRACE(typed);
    con.clear();
    shell::resetForms();
    shell::resetShellState();
    store::workingSet().A_DIST1[0] = 2'000'000_eur;
    confirmCorrections();
    con.type("+");
    for (int f = 0; f < 8; ++f) con.type("\r");  // to item 6
    con.type(typed);
    con.type(key::kPgDn);
    bool done = false;
    EXPECT_FALSE(runChain(done));
    EXPECT_NE(row(23).find("PORCENTAJE"), std::string::npos) << row(23);
    // The form never ends, so no A6 record is written.
    EXPECT_EQ(recordsOf("A6"), 0);
  }
}

TEST_F(TaxBaseChain, PercentageTypedLimitsTheOffsetAndIsSaved) {
  // 3,000,000 pending is more than the 70 % limit can take, so the percentage decides the offset.
  putSection("D5", {{29, 3'000'000_eur}});
  store::workingSet().A_DIST1[0] = 2'000'000_eur;
  confirmCorrections();
  con.type("+");
  for (int f = 0; f < 8; ++f) con.type("\r");
  con.type("0");
  // The 0 is refused, and the 70 typed next is taken in the same field.
  con.type(key::kPgDn);  // refused
  con.type("70");
  con.type(key::kPgDn);
  con.type("\r");
  bool done = false;
  ASSERT_TRUE(runChain(done));
  ASSERT_TRUE(done);
  EXPECT_EQ(slot("A6", 6), 70_eur);
  EXPECT_EQ(slot("A6", 25), 1'400'000_eur);  // 70 % of 2,000,000
  // 2,000,000 - 1,400,000 = 600,000.
  EXPECT_EQ(slot("A6", 40), 600'000_eur);
}

TEST_F(TaxBaseChain, PeriodEndingBeforeItStartsStopsAtTheBaseScreen) {
  // The start date is later than the end date.
  store::runState().MPERINI = Date::fromYmd(2019, 12, 31);
  store::runState().MPERFIN = Date::fromYmd(2019, 1, 1);
  confirmCorrections();
  bool done = true;
  EXPECT_FALSE(runChain(done)) << "waits for a key under the message";
  EXPECT_NE(row(23).find("ACABA ANTES DE EMPEZAR"), std::string::npos) << row(23);

  // The key dismisses the message. F_AJUST2 is then run on its own and must return false.
  con.type("x");
  ASSERT_TRUE(runUntilKeysRunOut([&] { done = F_AJUST2(); }));
  EXPECT_FALSE(done);
  // A1 to A5 were confirmed before the refusal, so A5 is kept and A6 is not written.
  EXPECT_EQ(recordsOf("A5"), 1);
  EXPECT_EQ(recordsOf("A6"), 0);
}

TEST_F(TaxBaseChain, TotalBeyondTheFieldIsNotSavedAndSaysWhy) {
  // Fifteen increases at the top of their picture: their total, 1,499,999,999.85, is beyond
  // the 999,999,999.99 a field holds.
  store::SectionValues full{};
  // Items 2 to 16 are fifteen items: 15 x 99,999,999.99 = 1,499,999,999.85.
  for (int n = 2; n <= 16; ++n) full[static_cast<std::size_t>(n - 1)] = 99'999'999.99_eur;
  store::writeNumeric(store::areas()["DATOS"], kCompany, "A2", {full});
  con.type("\r");  // A1
  con.type("\r");  // A2: refused
  bool done = true;
  EXPECT_FALSE(runChain(done)) << "waits for a key under the message";
  EXPECT_NE(row(23).find("NO CABE"), std::string::npos) << row(23);

  con.type("x");
  // F_AJUST1("2") runs screen A2 alone, and this "-" answers its prompt.
  con.type("-");  // the prompt again: abandoned
  ASSERT_TRUE(runUntilKeysRunOut([&] { done = F_AJUST1("2"); }));
  EXPECT_FALSE(done);
  EXPECT_EQ(slot("A2", 2), 99'999'999.99_eur);
  // Item 38 holds the increase total. It stays 0 because the total that would not fit is never
  // stored.
  EXPECT_EQ(slot("A2", 38), 0_eur) << "nothing written";
}

TEST_F(TaxBaseChain, RecordsWithBlankAmountsReadAsZeros) {
  platform::Table& datos = store::areas()["DATOS"];
  for (const char* code : {"A1", "A6", "D5"}) {
    // Each record gets only EMPRESA and APARTADO, so all of its amount fields are blank.
    datos.appendBlank();
    datos.put("EMPRESA", static_cast<double>(kCompany));
    datos.put("APARTADO", code);
  }
  datos.unlockAll();
  store::workingSet().A_DIST1[0] = 50_eur;
  confirmCorrections();
  con.type("\r");
  bool done = false;
  ASSERT_TRUE(runChain(done));
  ASSERT_TRUE(done);
  // The blank A6 record is updated in place rather than a second one being appended.
  EXPECT_EQ(recordsOf("A6"), 1) << "the record is reused";
  // A blank D5 gives a pending offset of 0.
  EXPECT_EQ(slot("A6", 21), 0_eur);
  EXPECT_EQ(slot("A6", 40), 50_eur);
}

TEST_F(TaxBaseChain, CooperativeGetsHalfTheBaseReducedAndItsCoSlots) {
  auto& ws = store::workingSet();
  // A value of "4" makes this company a cooperative, shown by the half-base reduction and the CO
  // record checked below.
  ws.M_REGTRIBU = "4";
  ws.A_DIST1[0] = 10'000_eur;
  // Edits A1: 100 in its first field, PgDn to leave, and a carriage return to confirm.
  con.type("+");  // A1: income tax correction of 100
  con.type("100");
  con.type(key::kPgDn);
  con.type("\r");
  confirmCorrections(4);
  con.type("+");
  // Five Enters reach the first capitalization component.
  for (int f = 0; f < 5; ++f) con.type("\r");  // items 15, 16, 18, 20, 19
  con.type("200");                             // capitalization, first component
  con.type(key::kPgDn);
  con.type("\r");
  bool done = false;
  ASSERT_TRUE(runChain(done));
  ASSERT_TRUE(done);
  // Base 10,100: reduction 5,050; capitalization 200 (under 505); base 4,850.
  EXPECT_EQ(slot("A6", 27), 5'050_eur);
  EXPECT_EQ(slot("A6", 4), 200_eur);
  EXPECT_EQ(slot("A6", 40), 4'850_eur);
  const store::SectionValues co = slots("CO");
  EXPECT_EQ(co[22], 100_eur);    // running increases 0 + first increase 100
  EXPECT_EQ(co[23], 200_eur);    // running decreases 0 + first decrease 0 + capitalization
  EXPECT_EQ(co[24], 5'050_eur);  // the reduction applied
  EXPECT_EQ(co[25], 0_eur);
  EXPECT_EQ(co[26], 0_eur);
  // An entered reserve raises flag 7 (index 6). Flag 1 (index 0) stays blank because the base is
  // positive.
  EXPECT_EQ(ws.M_REGDEDU[6], "+");
  EXPECT_EQ(ws.M_REGDEDU[0], " ");
}

TEST_F(TaxBaseChain, NegativeBaseRaisesTheLossFlag) {
  auto& ws = store::workingSet();
  // With no corrections, the negative result carries straight through to the base.
  ws.A_DIST1[0] = -100_eur;
  confirmCorrections();
  con.type("\r");
  bool done = false;
  ASSERT_TRUE(runChain(done));
  EXPECT_EQ(slot("A6", 40), -100_eur);
  // A negative base raises flag 1, and with no reserve entered flag 7 stays blank.
  EXPECT_EQ(ws.M_REGDEDU[0], "+");
  EXPECT_EQ(ws.M_REGDEDU[6], " ");
}

TEST_F(TaxBaseChain, CorrectionScreenShowsItsRunningTotals) {
  store::workingSet().A_DIST1[0] = 1'000_eur;
  // Runs only into A1: 250 in the income tax field, then 100 on the first correction line. The
  // keys run out inside the form, so the running totals are read live.
  con.type("+");
  con.type("250\r");  // income tax increase
  con.type("\r");
  con.type("100\r");  // first correction line, increase
  bool done = false;
  EXPECT_FALSE(runChain(done));
  EXPECT_EQ(row(5, 66, 12), "    1,000.00");
  // 1,000 carried in + 250 income tax = 1,250.
  EXPECT_EQ(row(8, 66, 12), "    1,250.00");
  EXPECT_EQ(row(21, 36, 12), "      100.00") << "the income tax is not in the totals";
  // 1,250 + 100 = 1,350.
  EXPECT_EQ(row(21, 66, 12), "    1,350.00");
}

}  // namespace
}  // namespace mx::taxcalc
