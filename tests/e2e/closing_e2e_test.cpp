// The closing step in the real program in a real terminal (tmux, 80 x 25): a company whose
// tax is computed is closed for the return and the accounts, and its state fields are read
// back with python3-dbf.
#include <gtest/gtest.h>

#include <string>

#include "e2e_fixture.h"

using mx::e2e::choose;
using mx::e2e::leaveFromChooser;
using mx::e2e::reachMainMenu;
using mx::e2e::rowShows;
using mx::e2e::TmuxSession;

namespace {

const char* kStates = R"(
import dbf
e = dbf.Table('SOCEMPRE.DBF'); e.open(dbf.READ_ONLY)
for r in e:
    if int(r.numero) == 7:
        print('STATES[' + ''.join('%-2s' % f for f in (r.estado, r.cuenta, r.memoria)) + ']')
)";

class Closing : public mx::e2e::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    if (IsSkipped()) return;
    storeCompanies({{7, "SIETE SA", {{"ESTADO", "L "}, {"CUENTA", "  "}, {"MEMORIA", "  "}}}});
  }
};

TEST_F(Closing, AComputedCompanyIsClosedForTheReturnAndTheAccounts) {
  TmuxSession t(folder_, command());
  ASSERT_TRUE(reachMainMenu(t));
  t.literal("1");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  choose(t, "7");
  ASSERT_TRUE(t.waitFor(" 1.- PREPARAR DECLARACIONES "));
  t.literal("7");
  ASSERT_TRUE(t.waitFor("IMPUESTO SOBRE SOCIEDADES")) << t.row(3);
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ ACABAR ?"));
  t.literal("+");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ IMPRESION ?"));
  t.literal("+");
  ASSERT_TRUE(t.waitFor("DATOS FINALES"));
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ CORRECTO ?"));
  t.literal("-");
  ASSERT_TRUE(t.waitFor("CUENTAS ANUALES")) << t.row(3);
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ ACABAR ?"));
  t.literal("+");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ IMPRESION BALANCE/P.y G. ?"));
  t.keys("Enter");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ IMPRESION MEM./I.G./CER. ?"));
  t.literal("+");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?"));
  t.literal("-");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  ASSERT_TRUE(leaveFromChooser(t));
  const std::string out = runPython(kStates);
  EXPECT_NE(out.find("STATES[+ - + ]"), std::string::npos) << out;
}

}  // namespace
