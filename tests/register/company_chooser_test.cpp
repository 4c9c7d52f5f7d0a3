// The company chooser on the virtual console: choosing and reserving a company, the answers
// "-" and "+", and the refusals with their messages.
#include "register/company_chooser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../store/declaration_fixture.h"
#include "platform/date.h"
#include "store/reservation.h"
#include "store/sections.h"

using namespace mx;
using namespace mx::platform::literals;
using mx::store::testing::Company;

namespace {

// The fixed start of the chooser's prompt; each test appends the suffix it expects, such as "(+)
// Alta" or a refusal.
constexpr const char* kPrompt = "¿ EMPRESA ?       (.) Buscar / (-) Salir / ";

using Chooser = mx::store::testing::ChooserTest;

TEST_F(Chooser, AFreeCompanyIsReservedLockedAndLoaded) {
  addCompany({7, "ACME SL"});
  platform::Table& t = empre();
  // The company record is locked to write its period dates and unlocked again, so the chooser
  // finds it free.
  t.seek(7.0);
  t.lockRecord();
  t.put("PERINI", platform::Date::fromYmd(2019, 3, 1));
  t.put("PERFIN", platform::Date::fromYmd(2019, 12, 31));
  t.unlockAll();
  store::SectionValues assets{};
  assets[0] = platform::Money::fromCents(123450);
  store::writeNumeric(datos(), 7, "B ", {assets, {}, {}, {}});
  // Another slot is selected first, so that the check on currentSlot shows the chooser itself
  // moves back to SOCEMPRE.
  store::areas().select(store::kSlotDatos);

  // run types the keys and returns the chooser's answer; "1" means a company was chosen.
  EXPECT_EQ(run("7\r"), "1");
  const store::RunState& r = store::runState();
  EXPECT_EQ(r.MNUMERO, 7);
  EXPECT_EQ(r.MREGISLIS, 1);
  // The name comes back padded with blanks to a fixed width: "ACME SL" plus 28 blanks.
  EXPECT_EQ(r.MNOMBRE, "ACME SL" + std::string(28, ' '));
  EXPECT_EQ(r.MPERINI, platform::Date::fromYmd(2019, 3, 1));
  EXPECT_EQ(r.MPERFIN, platform::Date::fromYmd(2019, 12, 31));
  EXPECT_EQ(shell::shellState().MMENSAJE, "");
  // The 123450 cents written to SOCDATOS are loaded as 1234.50 euros.
  EXPECT_EQ(store::workingSet().A_ACTI1[0], 1234.5_eur);
  EXPECT_EQ(store::areas().currentSlot(), store::kSlotEmpre);
  EXPECT_EQ(row(1, 4, 52), "Empresa    :   7 ACME SL" + std::string(28, ' '));
  EXPECT_EQ(con.prompts.front(), std::string(kPrompt) + "(+) Alta");
  EXPECT_EQ(row(23, 1, 78), std::string(78, ' ')) << "message line not cleared";

  // The record is marked "R " on disk and stays locked against a second user for as long as the
  // company is open.
  EXPECT_EQ(caracterOnDisk(7), "R ");
  auto other = otherUser();
  ASSERT_TRUE(other->seek(7.0));
  EXPECT_FALSE(other->lockRecord()) << "the record must stay locked while the company is open";
}

// The company is typed, but loading its data hits the damaged SOCDATOS index and throws. The mark,
// the held reservation and the record lock must all be undone, so another user can take the
// company.
TEST_F(Chooser, ADamagedIndexWhileTheCompanyLoadsLeavesItFreeForEveryone) {
  addCompany({7, "ACME SL"});
  store::writeNumeric(datos(), 7, "B ", {{}, {}, {}, {}});
  store::testing::damageIndex(folder.path() / "SOCDATOS.NDX");
  con.type("7\r");
  EXPECT_THROW(reg::F_RENTA(), platform::TableError);
  EXPECT_EQ(caracterOnDisk(7), "  ");
  EXPECT_EQ(store::heldReservation(), 0u);
  auto other = otherUser();
  ASSERT_TRUE(other->seek(7.0));
  EXPECT_TRUE(other->lockRecord()) << "the record lock taken with the reservation was kept";
}

// Starts with a company line on screen and MNUMERO set, so the check shows that "-" resets both.
// The bell count is taken first to prove that "-" rings it.
TEST_F(Chooser, MinusLeavesWithNoCompanyAndClearsTheCompanyLine) {
  con.write(1, 4, "Empresa    :   3 OLD");
  store::runState().MNUMERO = 3;
  const int bells = con.bellCount();
  EXPECT_EQ(run("-"), "-");
  EXPECT_EQ(store::runState().MNUMERO, 0);
  EXPECT_EQ(shell::shellState().MMENSAJE, "");
  EXPECT_EQ(row(1, 1, 78), std::string(78, ' '));
  EXPECT_GT(con.bellCount(), bells);
}

TEST_F(Chooser, PlusAsksForANewCompany) {
  EXPECT_EQ(run("+"), "+");
  EXPECT_EQ(store::runState().MNUMERO, 999);
}

// A refused value returns an empty answer. resetForms clears what the first run left, so the
// second run starts from scratch.
TEST_F(Chooser, ZeroAnd999TypedAreRefusedByTheField) {
  EXPECT_EQ(run("0\r"), "");
  EXPECT_TRUE(shell::shellState().A_VENTANA.empty()) << "0 typed must not open the search";
  shell::resetForms();
  EXPECT_EQ(run("999"), "") << "999 typed must not ask for a new company";
}

// What the other copy of the program holds.
enum class Other { Nothing, RecordLock, Reservation };

// A mark "R " whose company's byte nobody holds was left by a copy that is gone: the company
// opens, with a note for the declaration menu's first prompt, and is held by this copy now.
TEST_F(Chooser, AMarkLeftByACopyThatIsGoneIsTakenOverWithANote) {
  // The record already carries the mark "R ", as if a copy had reserved it.
  addCompany({7, "SIETE", "R "});
  {
    // A copy that held the company and ended: its byte went with it.
    auto gone = otherUser();
    // The byte is locked and then released when the other handle goes out of scope, so the mark is
    // left with no holder.
    ASSERT_TRUE(gone->lockOwnByte(store::reservationLockOffset(7)));
  }
  EXPECT_EQ(run("7\r"), "1");
  EXPECT_EQ(store::runState().MNUMERO, 7);
  EXPECT_EQ(shell::shellState().MMENSAJE, "  Reserva de una sesión interrumpida liberada"_cp);
  EXPECT_EQ(caracterOnDisk(7), "R ");
  auto other = otherUser();
  EXPECT_FALSE(other->lockOwnByte(store::reservationLockOffset(7)))
      << "the company taken over must be held by this copy";
  // Releasing the reservation clears the mark on disk and lets the byte go.
  store::releaseReservation();
  EXPECT_EQ(caracterOnDisk(7), "  ");
  EXPECT_TRUE(other->lockOwnByte(store::reservationLockOffset(7)))
      << "leaving the company lets its byte go";
}

// One refusal case. The company is written first, then the other copy takes what other says,
// before typed is entered.
struct Refusal {
  const char* why;
  Company company;
  Other other;
  const char* typed;
  const char* suffix;  // MMENSAJE when the chooser starts
  const char* shown;   // the prompt's suffix after the refusal
};
// Gives googletest a readable name for each case in its failure output.
void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.why;
}

class ChooserRefusal : public Chooser, public ::testing::WithParamInterface<Refusal> {};

// Whatever the reason for a refusal, the answer is empty, the mark on disk and the blank company
// line are unchanged, and the record lock taken to look at the company is released.
TEST_P(ChooserRefusal, TheNextPromptSaysWhyAndNothingChanges) {
  const Refusal& c = GetParam();
  addCompany(c.company);
  shell::shellState().MMENSAJE = c.suffix;
  auto other = otherUser();
  if (c.other == Other::RecordLock) {
    ASSERT_TRUE(other->seek(static_cast<double>(c.company.number)));
    ASSERT_TRUE(other->lockRecord());
  }
  if (c.other == Other::Reservation) {
    ASSERT_TRUE(other->lockOwnByte(store::reservationLockOffset(c.company.number)));
  }
  EXPECT_EQ(run(std::string(c.typed) + "\r"), "");
  // The third prompt is the one shown after the refusal; its suffix carries the reason.
  ASSERT_EQ(con.prompts.size(), 3u);
  EXPECT_EQ(con.prompts[2], std::string(kPrompt) + c.shown);
  EXPECT_EQ(caracterOnDisk(c.company.number), c.company.caracter);
  EXPECT_EQ(row(1, 1, 78), std::string(78, ' '));
  // The record lock can only be checked when no other copy holds it and the record exists.
  if (c.other != Other::RecordLock && !c.company.deleted) {
    ASSERT_TRUE(other->seek(static_cast<double>(c.company.number)));
    EXPECT_TRUE(other->lockRecord()) << "the lock taken to look at the record was kept";
  }
}

// Each case is named after its why field. The NoNew variants start with a MMENSAJE that lacks "(+)
// Alta ", and their refusal shows the longer reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooserRefusal,
    ::testing::Values(
        Refusal{
            "Missing", {7, "SIETE"}, Other::Nothing, "8", "(+) Alta ", "(+) Alta  ¡ NO EXISTE !"},
        Refusal{"MissingNoNew", {7, "SIETE"}, Other::Nothing, "8", "", " ¡ NO EXISTE !"},
        Refusal{"Deleted",
                {7, "SIETE", "  ", true},
                Other::Nothing,
                "7",
                "(+) Alta ",
                "(+) Alta  ¡ NO EXISTE !"},
        Refusal{"Marked",
                {7, "SIETE", "R "},
                Other::Reservation,
                "7",
                "(+) Alta ",
                "(+) Alta  ¡ RESERVADA !"},
        Refusal{"MarkedNoNew",
                {7, "SIETE", "R "},
                Other::Reservation,
                "7",
                "",
                " ¡ EMPRESA RESERVADA !"},
        Refusal{"LockedByOther",
                {7, "SIETE"},
                Other::RecordLock,
                "7",
                "(+) Alta ",
                "(+) Alta  ¡ RESERVADA !"},
        Refusal{"LockedByOtherNoNew",
                {7, "SIETE"},
                Other::RecordLock,
                "7",
                "ELIJA DECLARACION",
                " ¡ EMPRESA RESERVADA !"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.why); });

}  // namespace
