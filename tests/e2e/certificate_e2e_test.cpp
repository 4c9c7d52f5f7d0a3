// The board certificate entered in the real program in a real terminal (tmux, 80 x 25): the
// model chosen, the meeting date typed, the certificate accepted; then its CE and CJ records
// and the company's MEMORIA read back with python3-dbf.
#include <gtest/gtest.h>

#include <string>

#include "e2e_fixture.h"

using mx::e2e::choose;
using mx::e2e::leaveFromChooser;
using mx::e2e::reachMainMenu;
using mx::e2e::rowShows;
using mx::e2e::TmuxSession;

namespace {

// The text records of company 7 as "code|text|" lines, then its state fields.
const char* kReader = R"(
import dbf
t = dbf.Table('SOCCARAC.DBF'); t.open(dbf.READ_ONLY)
for r in t:
    if not dbf.is_deleted(r) and int(r.empresa) == 7:
        print(r.apartado.strip() + '|' + r.texto.rstrip() + '|')
e = dbf.Table('SOCEMPRE.DBF'); e.open(dbf.READ_ONLY)
for r in e:
    if int(r.numero) == 7:
        print('STATES|' + ''.join('%-2s' % f for f in (r.estado, r.cuenta, r.memoria)) + '|')
)";

class CertificateEndToEnd : public mx::e2e::ProgramFolder {};

TEST_F(CertificateEndToEnd, AC2CertificateReachesItsRecordsAndReopensTheNotes) {
  storeCompanies({{7,
                   "SIETE SA",
                   {{"ESTADO", "L "}, {"CUENTA", "- "}, {"MEMORIA", "+ "}, {"MUNIC", "TOLEDO"}}}});
  TmuxSession t(folder_, command());
  ASSERT_TRUE(reachMainMenu(t));
  t.literal("1");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  choose(t, "7");
  ASSERT_TRUE(t.waitFor(" 1.- PREPARAR DECLARACIONES "));
  t.literal("6");
  ASSERT_TRUE(t.waitFor(" 1.6.- OTROS DATOS CUENTAS ANUALES "));
  t.literal("3");
  ASSERT_TRUE(t.waitFor(" TABLA DE MODELOS "));
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ MODELO ? [C ]   [-] Salir"));
  t.literal("2");
  ASSERT_TRUE(t.waitFor("Modelo C2 : S.A./S.L. Junta Universal Con Auditoría"));
  EXPECT_EQ(t.row(7, 1, 50), "La Junta se celebró el 30-06-20 en TOLEDO         ");
  t.literal("150619");
  t.keys("NPage");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ CORRECTO ?"));
  t.keys("Enter");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?"));
  t.literal("-");
  ASSERT_TRUE(t.waitFor(" 1.- PREPARAR DECLARACIONES "));
  t.literal("-");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  ASSERT_TRUE(leaveFromChooser(t));

  const std::string out = runPython(kReader);
  EXPECT_NE(out.find("CE|                 15-06-19|"), std::string::npos) << out;
  EXPECT_NE(out.find("CJ|2TOLEDO         30-06-20  0  0"), std::string::npos) << out;
  EXPECT_NE(out.find("CJ|NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR.|"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("STATES|L -   |"), std::string::npos) << out;
}

}  // namespace
