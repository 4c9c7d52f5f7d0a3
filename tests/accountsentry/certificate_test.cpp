// The board certificate on the virtual console: the model chosen decides the fields shown and
// the records written; CE keeps its other positions; a stored certificate accepted unchanged
// is saved only under another model; impossible dates and percentages over 100 are refused.
#include "accountsentry/certificate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closing_fixture.h"
#include "platform/console.h"
#include "store/sections.h"
#include "store/working_set.h"

using namespace mx;
using namespace mx::platform::literals;
using mx::accountsentry::testing::ClosingTest;
using mx::accountsentry::testing::States;
using Lines = std::vector<std::string>;

namespace {

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

class Certificate : public ClosingTest {
 protected:
  Lines stored(std::string_view code) {
    Lines lines = store::readList(carac(), 7, code);
    for (std::string& l : lines) l = trimmed(l);
    return lines;
  }
  // The screen row of the last wait, trailing blanks removed.
  std::string row(int r) { return trimmed(con.shot(con.screens.size() - 1, r, 1, 78)); }
};

// A first record: model, place, signing date, auditors' pages, newspaper, no notice dates,
// call, then members and percentages.
std::string head(char model, std::string_view place, std::string_view numbers) {
  std::string p(place);
  p.resize(15, ' ');
  return model + p + "30-06-20  0  0" + std::string(15, ' ') + "  -  -    -  -  " + "1" +
         std::string(numbers);
}

TEST_F(Certificate, ANewC6CertificateShowsItsBlocksAndIsSavedAsItsRecords) {
  municipality = "VILLANUEVA DE LA SERENA";
  company({"- ", "- ", "+ "});
  store::workingSet().A_PASI1[9] = -1234.5_eur;
  con.type("6");
  con.type("150619");               // meeting date, full: leaves the field
  con.type("\r");                   // place: the municipality kept
  con.type("ANUNCIO EN LA WEB\r");  // convening line
  con.type("3\r60\r2\r40\r100");    // members and percentages
  con.type("4\r12\r");              // auditors' pages
  con.type("\r\r");                 // result lines as proposed
  con.type("010719");               // certificate date: the last field
  con.type("\r");                   // accepted
  accountsentry::boardCertificate();

  // The model prompt over the model table, then the C6 screen.
  EXPECT_EQ(con.shot(0, 3, 23, 32), " 1.6.3.- CERTIFICACION DE JUNTA ");
  EXPECT_EQ(con.shot(0, 23, 4, 27), "¿ MODELO ? [C ]   [-] Salir");
  EXPECT_EQ(con.shot(0, 11, 40, 37), "TIPO SOCIEDAD   JUNTA       AUDITORIA");
  EXPECT_EQ(con.shot(0, 20, 40, 30), " C8  UNIPERSONAL            SI");
  EXPECT_EQ(row(5), "Modelo C6 : Sociedad Limitada Junta Convocada Con Auditoría");
  EXPECT_EQ(row(7), "La Junta se celebró el 15-06-19 en VILLANUEVA DE L");
  EXPECT_EQ(row(8), "Junta Ordinaria convocada mediante :");
  EXPECT_EQ(row(9), "    ANUNCIO EN LA WEB");
  EXPECT_EQ(row(10), "Con   3 socios presentes =  60% de capital");
  EXPECT_EQ(row(12), "Acuerdos adoptados por el  100% de capital concurrente");
  EXPECT_EQ(row(13), "Informe de Auditores en hojas de la   4 a la  12");
  EXPECT_EQ(row(14), "Aplicar el resultado en los siguientes términos :");
  EXPECT_EQ(row(15), "    LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE     1234.50 EUROS,");
  EXPECT_EQ(row(17), "Certificación firmada en fecha : 01-07-19");
  for (int r = 5; r <= 21; ++r) {
    EXPECT_EQ(row(r).find("Diario"), std::string::npos) << r;
    EXPECT_EQ(row(r).find("convocatoria"), std::string::npos) << r;
    EXPECT_EQ(row(r).find("acta"), std::string::npos) << r;
  }

  EXPECT_EQ(stored("CJ"),
            (Lines{"6VILLANUEVA DE L01-07-19  4 12" + std::string(15, ' ') + "  -  -    -  -  " +
                       "1  3 60  2 40100",
                   "LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE     1234.50 EUROS,",
                   "SE COMPENSARAN CON LOS BENEFICIOS FUTUROS.", "ANUNCIO EN LA WEB"}));
  EXPECT_EQ(store::readList(carac(), 7, "CE"),
            Lines{std::string(17, ' ') + "15-06-19" + std::string(53, ' ')});
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "  "}));
}

TEST_F(Certificate, AStoredCertificateAcceptedUnchangedIsSavedOnlyUnderAnotherModel) {
  company({"- ", "- ", "+ "});
  store::workingSet().A_PASI1[9] = 0_eur;
  store::writeText(carac(), 7, "CJ",
                   {head('1', "SEVILLA", "  0  0  0  0  0"), "NO HAY RESULTADOS", ""});
  store::writeText(carac(), 7, "CE", {"ACTA NUMERO 0012 20-06-19 OTRO DATO QUE SE CONSERVA"});

  // The stored model again, viewed and accepted: nothing is written.
  con.type("1\r");
  accountsentry::boardCertificate();
  EXPECT_EQ(row(7), "La Junta se celebró el 20-06-19 en SEVILLA");
  EXPECT_EQ(row(9), "    NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR.");
  EXPECT_EQ(stored("CJ")[1], "NO HAY RESULTADOS");
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "+ "}));

  // Another model, viewed and accepted: saved, with the lines as shown.
  con.type("2\r");
  accountsentry::boardCertificate();
  EXPECT_EQ(stored("CJ"), (Lines{head('2', "SEVILLA", "  0  0  0  0  0"),
                                 "NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR.", ""}));
  EXPECT_EQ(stored("CE"), Lines{"ACTA NUMERO 0012 20-06-19 OTRO DATO QUE SE CONSERVA"});
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "  "}));
}

TEST_F(Certificate, AC3OverAStoredC5OverwritesTheConveningLineAndLeavesTheRecordsBeyond) {
  company({"- ", "- ", "+ "});
  store::workingSet().A_PASI1[9] = 500_eur;
  store::writeText(carac(), 7, "CJ",
                   {head('5', "MADRID", "  2 50  1 50100"), "EL RESULTADO A RESERVAS", "", "CARTA",
                    "SOBRANTE A", "SOBRANTE B"});
  // "+" revises: every field left as it is up to the minutes lines, which are typed.
  con.type("3+");
  for (int i = 0; i < 13; ++i) con.type("\r");
  con.type("APROBADA EN LA MISMA JUNTA\rPOR UNANIMIDAD\r\r\r");
  accountsentry::boardCertificate();
  // A profit over a line written for another result proposes the profit text.
  const Lines cj = stored("CJ");
  ASSERT_EQ(cj.size(), 6u);
  EXPECT_EQ(cj[0].substr(0, 16), "3MADRID         ");
  EXPECT_EQ(cj[1], "LAS BENEFICIOS DEL EJERCICIO POR IMPORTE DE    500.00 EUROS,");
  EXPECT_EQ(cj[2], "SE APLICAN SEGUN LOS TERMINOS DEL MODELO IDP2.");
  EXPECT_EQ(cj[3], "APROBADA EN LA MISMA JUNTA");
  EXPECT_EQ(cj[4], "POR UNANIMIDAD");
  EXPECT_EQ(cj[5], "SOBRANTE B") << "records beyond those written are left as they are";
  EXPECT_EQ(stored("CE"), Lines{std::string(17, ' ') + "30-06-20"});
}

TEST_F(Certificate, ImpossibleDatesCallsAndPercentagesOverAHundredAreRefused) {
  company({"- ", "- ", "+ "});
  con.type("4");
  const int bells = con.bellCount();
  con.type("310219");  // refused: the cursor stays in the date
  con.type(platform::key::kHome);
  con.type("280219");
  con.type("\r\r\r\r");                         // place, newspaper, its date, gazette date
  con.type("32");                               // call 3 refused, 2 taken
  con.type("5\r101");                           // 101 % refused
  con.type("99");                               // retyped
  for (int i = 0; i < 11; ++i) con.type("\r");  // up to the last field
  con.type("\r");                               // accepted
  accountsentry::boardCertificate();
  EXPECT_GE(con.bellCount() - bells, 3 + 1) << "the three refusals and the closing prompt";
  const Lines cj = stored("CJ");
  ASSERT_FALSE(cj.empty());
  EXPECT_EQ(cj[0].substr(61, 7), "2  5 99") << "call, members present and their percentage";
  EXPECT_EQ(stored("CE"), Lines{std::string(17, ' ') + "28-02-19"});
}

TEST_F(Certificate, LeavingAtTheModelOrWithEscWritesNothing) {
  company({"- ", "- ", "+ "});
  con.type("-");
  accountsentry::boardCertificate();
  con.type("7");
  con.type("150619");
  con.type(platform::key::kEsc);
  accountsentry::boardCertificate();
  EXPECT_TRUE(stored("CJ").empty());
  EXPECT_TRUE(stored("CE").empty());
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "+ "}));
}

}  // namespace
