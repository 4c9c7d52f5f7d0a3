// Creating a company: the "Alta Número" prompt, the next free number, the refusals, the new
// company record and what is left locked afterwards.
#include "taxentry/new_company.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "../store/declaration_fixture.h"
#include "store/record_lock.h"
#include "store/run_state.h"

using namespace mx;
using mx::store::testing::Company;
using mx::store::testing::DeclarationTest;

namespace {

// Each prompt the test counts starts with this text, and a refusal appends its complaint after it.
// The expected list is therefore this prefix followed by each case's suffix, with an empty suffix
// for the first showing.
constexpr const char* kPrompt = "Alta Número      (-) Salir / (+) Correlativo";

class NewCompany : public DeclarationTest {
 protected:
  void SetUp() override {
    DeclarationTest::SetUp();
    // Every test starts with MNUMERO at 999, so a run that creates nothing can be recognised: the
    // Minus test expects it still to be 999 afterwards.
    store::runState().MNUMERO = 999;
  }
  // Runs the creation until it returns; the keys must be enough.
  bool run(const std::string& keys) {
    con.type(keys);
    // The result is true when a company was made and false when the user leaves with '-', as the
    // tests below check.
    return taxentry::createCompany();
  }
};

struct Creation {
  const char* why;
  std::vector<Company> existing;
  const char* keys;
  int number;                           // the number created
  // This holds one entry per answer given to the prompt. A refused number adds its complaint as
  // the suffix of the next showing.
  std::vector<std::string> complaints;  // the prompt's suffix at each answer
};
// With this, gtest prints only the case's name in failure messages instead of the struct's bytes.
void PrintTo(const Creation& c, std::ostream* os) {
  *os << c.why;
}

class NewCompanyNumber : public NewCompany, public ::testing::WithParamInterface<Creation> {};

TEST_P(NewCompanyNumber, GetsTheNumberAndTheReservedRecord) {
  const Creation& c = GetParam();
  for (const Company& company : c.existing) addCompany(company);
  // A non-zero asset, regime "4" and a company name on row 1 are set up so the test can see
  // creation zero the asset, reset the regime to "0" and clear the name.
  store::workingSet().A_ACTI1[0] = platform::Money::fromCents(500);
  store::workingSet().M_REGTRIBU = "4";
  con.write(1, 4, "Empresa    : 999 NUEVA");

  ASSERT_TRUE(run(c.keys));
  std::vector<std::string> shown;
  for (const std::string& p : con.prompts)
    if (p.starts_with(kPrompt) && (shown.empty() || p != shown.back())) shown.push_back(p);
  std::vector<std::string> expected;
  for (const std::string& complaint : c.complaints) expected.push_back(kPrompt + complaint);
  EXPECT_EQ(shown, expected);

  const store::RunState& r = store::runState();
  EXPECT_EQ(r.MNUMERO, c.number);
  platform::Table& t = empre();
  // MREGISLIS holds the record number of the new company, so the table is moved there to read it
  // back.
  t.go(static_cast<std::uint32_t>(r.MREGISLIS));
  EXPECT_EQ(t.getNumber("NUMERO"), c.number);
  EXPECT_EQ(t.getText("CARACTER"), "R ");
  // Exactly one record is added, even in the cases where a typed number was refused first.
  EXPECT_EQ(t.recordCount(), c.existing.size() + 1);
  // The 17 characters from column 4 are "Empresa    : 999 ", so the old name NUEVA began at column
  // 21. From there through column 78 must be blank.
  EXPECT_EQ(row(1, 4, 17), "Empresa    : 999 ");
  EXPECT_EQ(row(1, 21, 58), std::string(58, ' '));
  EXPECT_EQ(store::workingSet().A_ACTI1[0], platform::Money());
  EXPECT_EQ(store::workingSet().M_REGTRIBU, "0");
  EXPECT_TRUE(platform::Table::deletedHidden()) << "deleted records must be hidden again";

  // A second user's handle must be able to lock both the new record and the first SOCTEXTO record,
  // which shows that creation released both.
  auto other = otherUser();
  other->go(static_cast<std::uint32_t>(r.MREGISLIS));
  EXPECT_TRUE(other->lockRecord()) << "the new record was left locked";
  auto labels = otherUser("SOCTEXTO");
  labels->goTop();
  EXPECT_TRUE(labels->lockRecord()) << "the numbering lock was kept";
}

// Worked cases: with 3, 8 and 5 on file, '+' gives 8 + 1 = 9. A deleted 12 still counts, giving
// 13. With 998 on file, '+' would give 999, which is refused as too high, and the typed 17 is then
// taken. Each case is named by its why text.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewCompanyNumber,
    ::testing::Values(
        Creation{"EmptyRegisterPlusGivesOne", {}, "+", 1, {""}},
        Creation{"PlusGivesTheHighestPlusOne", {{3, "A"}, {8, "B"}, {5, "C"}}, "+", 9, {""}},
        Creation{"DeletedCompaniesCountForPlus", {{3, "A"}, {12, "B", "  ", true}}, "+", 13, {""}},
        Creation{"TypedFreeNumber", {{3, "A"}}, "20\r", 20, {""}},
        Creation{"TypedExistingNumberRefused",
                 {{7, "A"}},
                 "7\r6\r",
                 6,
                 {"", "  ¡ YA EXISTE ESTE NUMERO !"}},
        Creation{"TypedDeletedNumberRefused",
                 {{4, "A", "  ", true}},
                 "4\r5\r",
                 5,
                 {"", "  ¡ YA EXISTE ESTE NUMERO !"}},
        Creation{
            "PlusRefusedAbove997", {{998, "A"}}, "+17\r", 17, {"", "  ¡ NUMERO DEMASIADO ALTO !"}}),
    [](const ::testing::TestParamInfo<Creation>& info) { return std::string(info.param.why); });

TEST_F(NewCompany, MinusLeavesWithoutCreatingAndClearsTheCompanyLine) {
  addCompany({7, "A"});
  con.write(1, 4, "Empresa    : 999 NUEVA");
  // The 7 is refused because it exists, then '-' leaves. The run returns false, adds no record,
  // keeps MNUMERO at 999 and blanks the whole of row 1, columns 1 to 78.
  EXPECT_FALSE(run("7\r-"));
  EXPECT_EQ(empre().recordCount(), 1u);
  EXPECT_EQ(store::runState().MNUMERO, 999);
  EXPECT_EQ(row(1, 1, 78), std::string(78, ' '));
  auto labels = otherUser("SOCTEXTO");
  labels->goTop();
  EXPECT_TRUE(labels->lockRecord()) << "the numbering lock was kept after a refusal";
}

TEST_F(NewCompany, WaitsForTheNumberingLockOfAnotherUser) {
  auto labels = otherUser("SOCTEXTO");
  labels->goTop();
  ASSERT_TRUE(labels->lockRecord());
  int waits = 0;
  // The hook is called on each wait for the lock. On the third wait it frees the other user's
  // lock, so creation must keep waiting rather than give up, and the count must end at exactly 3.
  store::setLockWaitHook([&](int) {
    if (++waits == 3) labels->unlockAll();
  });
  const bool created = run("+");
  // The hook is cleared before the test ends, so later tests do not call a lambda that refers to
  // this test's locals.
  store::setLockWaitHook({});
  EXPECT_TRUE(created);
  EXPECT_EQ(waits, 3);
  EXPECT_EQ(store::runState().MNUMERO, 1);
}

TEST_F(NewCompany, TheLabelTableStaysWhereTheLabelPagesLeftIt) {
  platform::Table& texto = store::areas()["TEXTO"];
  // goTop then skip(6) leaves the label table on its seventh record. Creation may move that table,
  // but it must put it back there.
  texto.goTop();
  texto.skip(6);
  const auto standing = texto.recno();
  ASSERT_TRUE(run("+"));
  EXPECT_EQ(texto.recno(), standing);
}

}  // namespace

// The label table cannot be put back where it stood once the company is made (another tool
// emptied it meanwhile): the error is logged, the company made, the program goes on.
TEST_F(NewCompany, AnErrorPuttingTheLabelTableBackIsLoggedNotThrown) {
  platform::Table& texto = store::areas()["TEXTO"];
  texto.goTop();
  texto.skip(6);
  // Another user holds the company table until the first wait for it, during which the
  // label table is emptied.
  auto other = otherUser();
  // The whole company table is locked so that creation has to wait at least once. During that wait
  // the hook runs.
  ASSERT_TRUE(other->lockTable());
  const auto labels = folder.path() / "SOCTEXTO.DBF";
  store::setLockWaitHook([&](int) {
    // The label file is cut to zero bytes before the lock is released, so the table's earlier
    // position no longer exists when creation tries to restore it.
    std::filesystem::resize_file(labels, 0);
    other->unlockAll();
  });
  bool created = false;
  EXPECT_NO_THROW(created = run("+"));
  EXPECT_TRUE(created);
  EXPECT_EQ(store::runState().MNUMERO, 1);
  // The log's first line must name the file that could not be repositioned.
  std::ifstream log(folder.path() / "MERIDAX.LOG");
  std::string line;
  EXPECT_TRUE(std::getline(log, line)) << "the error was not logged";
  EXPECT_NE(line.find("SOCTEXTO.DBF"), std::string::npos) << line;
}
