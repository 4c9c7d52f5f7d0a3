/*
 * Checks the accounts-approval certificate that VISCUC prints into VISSOCIE.TXT from the company's
 * text sections. SetUp writes the administrators (I4), a meeting date (CE) and a formulation date
 * (I3) once for every test. certificate() then writes a fresh CJ section with the model, the call,
 * the attendance figures and the approving share. It runs VISCUC inside a printed run in printer
 * mode and returns the file's lines. The tests check which passages each model and deposit kind
 * selects, and the columns where figures, names and dates land.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "accounts_fixture.h"
#include "accountsoutput/accounts_pages.h"
#include "shell/output_state.h"
#include "shell/report_run.h"

namespace mx::accountsoutput {
namespace {
namespace fs = std::filesystem;
using namespace platform::literals;
using testing::AccountsTest;

class CertificateTest : public AccountsTest {
 protected:
  // The base set-up runs first, so these section writes come after whatever it prepares. Only the
  // first two administrators have "+" at 49, so they are the two certifiers. Only the first also
  // has "+" at 51, and the test below shows that the second then leaves the unsigned notice in the
  // text.
  void SetUp() override {
    AccountsTest::SetUp();
    // Two certifiers; the secretary does not sign the accounts; an auditor certifies nothing.
    writeText("I4", {text({{11, "GARCIA PEREZ, ANA"}, {47, "5"}, {49, "+"}, {51, "+"}}), text({}),
                     text({{11, "LOPEZ RUIZ, JUAN"}, {47, "7"}, {49, "+"}}), text({}),
                     text({{11, "AUDITORES SL"}, {47, "0"}}), text({})});
    // The date at 18 reappears as the date the meeting was held, at column 26 of that line.
    writeText("CE", {text({{18, "28-06-20"}})});
    // The date at 70 reappears after "formuladas por los administradores".
    writeText("I3", {text({{70, "31-03-20"}})});
  }

  // The certificate of a model in the text file.
  std::vector<std::string> certificate(char model, char kind, std::string_view call,
                                       std::string_view approving) {
    // First CJ line: model at 1 and place at 2, which is printed both as the meeting place and
    // before the signing date at 17. The call at 62 selects the first-call or second-call wording.
    // The counts and capital shares of present (63, 66) and represented (69, 72) members follow,
    // then the approving share at 75. The next lines are the distribution, the means of the call
    // and the minutes text.
    writeText(
        "CJ",
        {text({{1, std::string(1, model)},
               {2, "ZARAGOZA"},
               {17, "30-06-20"},
               {31, "HERALDO"},
               {46, "01-06-20"},
               {54, "03-06-20"},
               {62, call},
               {63, " 12"},
               {66, " 60"},
               {69, "  3"},
               {72, " 25"},
               {75, approving}}),
         text({{1, "A RESERVAS VOLUNTARIAS 1.000,00"}}), text({{1, "A DIVIDENDOS 500,00"}}),
         text({{1, "CONVOCATORIA POR CARTA CERTIFICADA"}}), text({{1, "ACTA SEGUNDA LINEA"}})});
    // Printer mode is set before the run starts and cleared after it ends, so each call of
    // certificate() starts from the same mode.
    shell::setPrinterMode(true);
    EXPECT_TRUE(shell::startPrintedRun(shell::kViewFile));
    EXPECT_TRUE(VISCUC(kind));
    EXPECT_TRUE(shell::endPrintedRun());
    shell::setPrinterMode(false);
    return lines(work / "VISSOCIE.TXT");
  }
};

// The approving share drives the wording: blank or "100" gives unanimity, and " 75" gives the
// majority passage with the share printed. Kind '2' gives the electronic-submission wording
// instead of the presented-for-deposit wording.
TEST_F(CertificateTest, EachModelAndDepositKindGetsItsOwnPassages) {
  struct Case {
    char model;
    char kind;
    const char* call;
    const char* approving;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {'1',
       '1',
       "1",
       "   ",
       {"en Junta Universal", "la celebraci\xF3n de la Junta", "por unanimidad de los asistentes",
        "que se presentan para su dep\xF3sito", "cuyos ejemplares coinciden",
        "no est\xE1 obligada"},
       {"convocatoria", "telem\xE1ticamente",
        "mayor\xED"
        "a",
        "Libro de Decisiones"}},
      {'6',
       '2',
       "1",
       " 75",
       {"convocada mediante:", "CONVOCATORIA POR CARTA CERTIFICADA", "\xFAnica",
        "remiten telem\xE1ticamente", "firma electr\xF3nica",
        "sometidas a auditor\xED"
        "a",
        "mayor\xED"
        "a",
        "aprobada por la propia Junta"},
       {"Junta Universal", "cuyos ejemplares", "no est\xE1 obligada", "por unanimidad"}},
      {'4',
       '0',
       "2",
       "100",
       {"segunda", "HERALDO", "por unanimidad de los asistentes", "ACTA SEGUNDA LINEA",
        "sometidas a auditor\xED"
        "a",
        "que se presentan para su dep\xF3sito"},
       {"\xFAnica", "primera",
        "mayor\xED"
        "a",
        "convocada mediante:", "propia Junta"}},
      {'7',
       '1',
       "1",
       "100",
       {"socio \xFAnico", "Libro de Decisiones", "no est\xE1 obligada"},
       {"por unanimidad",
        "mayor\xED"
        "a",
        "convocatoria", "Junta Universal"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> l = certificate(c.model, c.kind, c.call, c.approving);
    const std::string model = std::string("C") + c.model;
    // Each case's model letter must appear in the certificate's header as "MODELO (C<model>)".
    EXPECT_EQ(at(lineWith(l, "MODELO (C"), 58, 11), "MODELO (" + model + ")") << model;
    for (const std::string& piece : c.present)
      EXPECT_NE(lineWith(l, piece), "(no line with " + piece + ")") << model << ": " << piece;
    for (const std::string& piece : c.absent)
      EXPECT_EQ(lineWith(l, piece), "(no line with " + piece + ")") << model << ": " << piece;
  }
}

TEST_F(CertificateTest, CalledMeetingWritesAttendanceAndMajorityAtTheirColumns) {
  const std::vector<std::string> l = certificate('6', '1', "1", " 75");
  EXPECT_EQ(at(lineWith(l, " convocatoria, con:"), 40, 5), "\xFAnica");
  const std::string present = lineWith(l, "socios presentes");
  EXPECT_EQ(at(present, 2, 3), " 12");
  EXPECT_EQ(at(present, 55, 3), " 60");
  const std::string represented = lineWith(l, "socios representados");
  EXPECT_EQ(at(represented, 3, 3), "  3");
  EXPECT_EQ(at(represented, 44, 3), " 25");
  // The total attendance is the sum of the capital shares, not of the member counts: 60 + 25 = 85,
  // whereas 12 + 3 would give 15.
  EXPECT_EQ(at(lineWith(l, "en total, asistentes"), 24, 3), " 85");
  EXPECT_EQ(at(lineWith(l, "Que la Junta adopt\xF3, por la"), 38, 7),
            "mayor\xED"
            "a");
  // The approving share " 75" from position 75 of CJ is printed as the share of capital present.
  EXPECT_EQ(at(lineWith(l, "al capital presente"), 40, 3), " 75");
}

TEST_F(CertificateTest, CertifiersDatesAndSignaturesFillTheirPlaces) {
  // With an IG section written, the management-report line is split in two and appears as two
  // separate lines, which the checks at 161 and 162 look for.
  writeText("IG", {text({{1, "LINEA DEL INFORME"}})});
  const std::vector<std::string> l = certificate('1', '1', "1", "   ");
  EXPECT_EQ(at(lineWith(l,
                        "D./D\xF1"
                        "a."),
               12, 17),
            "GARCIA PEREZ, ANA");
  EXPECT_EQ(lineWith(l, "y don "), " y don  LOPEZ RUIZ, JUAN");
  // The codes 5 and 7 at column 47 of the two certifiers' I4 lines become the two titles, printed
  // side by side.
  EXPECT_EQ(at(lineWith(l, "en calidad de"), 18, 30), "PRESID.CONSEJO SECRETAR.CONS.");
  EXPECT_EQ(at(lineWith(l, "de la sociedad"), 18, 31), "ALFA Y BETA SL N.I.F. B12345674");
  const std::string meeting = lineWith(l,
                                       "se celebr\xF3 el d\xED"
                                       "a");
  EXPECT_EQ(at(meeting, 26, 8), "28-06-20");
  EXPECT_EQ(at(meeting, 40, 8), "ZARAGOZA");
  EXPECT_EQ(at(lineWith(l, "Aprobar las cuentas anuales"), 53, 4), "2019");
  EXPECT_EQ(at(lineWith(l, "que se presentan para su dep\xF3sito"), 4, 8), "31-12-19");
  EXPECT_EQ(at(lineWith(l, "formuladas por los administradores"), 62, 8), "31-03-20");
  // The second certifier lacks the "+" at 51, and this line is printed because of that.
  EXPECT_NE(lineWith(l, "sin que consten las firmas"), "(no line with sin que consten las firmas)")
      << "the secretary does not sign";
  EXPECT_EQ(at(lineWith(l, "que se depositan"), 62, 5), ", as\xED");
  EXPECT_EQ(lineWith(l, "s\xED como el informe"), " as\xED como el informe de gesti\xF3n.");
  EXPECT_NE(std::find(l.begin(), l.end(), " como el informe de gesti\xF3n."), l.end());
  EXPECT_EQ(lineWith(l, "A RESERVAS"), " A RESERVAS VOLUNTARIAS 1.000,00");
  EXPECT_EQ(lineWith(l, "ZARAGOZA, a"), " ZARAGOZA, a 30-06-20");
  // The form line ends at 50, so the run walked the whole form block even though some passages
  // were left out.
  EXPECT_EQ(shell::outputState().formLine, 50) << "the certificate walks the whole block";
}

}  // namespace
}  // namespace mx::accountsoutput
