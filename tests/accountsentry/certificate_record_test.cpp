// The certificate's records as text: the first CJ record written and read back, the meeting
// date placed in CE, and the result application lines proposed for each kind of result.
#include "accountsentry/certificate_record.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/money.h"

using namespace mx;
using namespace mx::platform::literals;
using mx::accountsentry::CertificateHead;
using mx::platform::Date;

namespace {

// resize both pads and truncates, so every expected line is exactly 60 characters, the width
// proposedResultLines gives to padded lines.
std::string padded(std::string s) {
  s.resize(60, ' ');
  return s;
}

// Traced fields: model "4", the place cut to 15 characters ("SAN SEBASTIAN D"), the default
// signing date "30-06-20", the audit pages right-aligned in three columns ("  7", "123"), the
// 15-character newspaper, the two dates as dd-mm-yy, the call "2", and then each count and
// percentage in three columns (" 12", "100", "  3", "  0", " 75").
TEST(CertificateHead, IsWrittenInItsFixedPositionsAndReadBack) {
  CertificateHead h = accountsentry::defaultHead("SAN SEBASTIAN DE LOS REYES");
  h.model = '4';
  h.auditFirst = 7;
  h.auditLast = 123;
  h.newspaper = "EL DIARIO      ";
  h.noticeDate = Date::fromYmd(2019, 5, 2);
  h.gazetteDate = Date::fromYmd(2019, 5, 3);
  h.call = "2";
  h.present = 12;
  h.presentPct = 100;
  h.represented = 3;
  h.representedPct = 0;
  h.approvedPct = 75;
  const std::string text = accountsentry::encodeHead(h);
  EXPECT_EQ(text, "4SAN SEBASTIAN D30-06-20  7123EL DIARIO      02-05-1903-05-192 12100  3  0 75");
  EXPECT_EQ(accountsentry::decodeHead(text), h);
  // Blanks padding the record up to 78 characters do not change what is decoded.
  EXPECT_EQ(accountsentry::decodeHead(text + std::string(78 - text.size(), ' ')), h);
}

// An empty date is written as "  -  -  ", the call defaults to "1", and every count and percentage
// is written as "  0".
TEST(CertificateHead, ANewOneHasTheDefaultsAndRubbishReadsAsZeroOrEmpty) {
  const CertificateHead h = accountsentry::defaultHead("LUGO");
  EXPECT_EQ(accountsentry::encodeHead(h), " LUGO           30-06-20  0  0" + std::string(15, ' ') +
                                              "  -  -    -  -  1" + "  0  0  0  0  0");
  // The fields are model "3", a 15-character place, "31-02-19" in the signing date's positions and
  // " x9" in the first audit field; the record stops there.
  const CertificateHead bad = accountsentry::decodeHead("3MADRID         31-02-19 x9");
  EXPECT_EQ(bad.model, '3');
  EXPECT_TRUE(bad.signedOn.empty()) << "a date that does not exist";
  EXPECT_EQ(bad.auditFirst, 0);
  EXPECT_EQ(bad.approvedPct, 0) << "positions beyond a short record";
}

// The meeting date goes into 1-based positions 18 to 25. A shorter text is padded with blanks to
// 17 characters and is not padded beyond the date, so "" gives 25 characters. "ACTA NUMERO 0012 "
// is exactly 17 characters, so only its date is replaced.
TEST(MeetingDate, ReplacesPositions18To25AndKeepsTheRest) {
  const Date d = Date::fromYmd(2019, 6, 15);
  EXPECT_EQ(accountsentry::withMeetingDate("", d), std::string(17, ' ') + "15-06-19");
  const std::string other = "ACTA NUMERO 0012 20-06-19 OTRO DATO" + std::string(43, '*');
  const std::string out = accountsentry::withMeetingDate(other, d);
  EXPECT_EQ(out, "ACTA NUMERO 0012 15-06-19 OTRO DATO" + std::string(43, '*'));
}

// The amount is right-aligned in 11 columns with two decimals and no thousands separator, so
// 1234.5 gives "    1234.50" and 12345678.9 fills the field.
TEST(ResultLines, EachResultProposesItsText) {
  const std::string profit1 = "LAS BENEFICIOS DEL EJERCICIO POR IMPORTE DE    500.00 EUROS,";
  const std::string profit2 = padded("SE APLICAN SEGUN LOS TERMINOS DEL MODELO IDP2.");
  // For a loss or a zero result the stored text is ignored. For a profit the proposal depends on
  // the stored text: an empty text, a loss text, a no-result text or the notes text gets the
  // profit lines, and any other text gets the notes lines.
  const struct {
    const char* why;
    platform::Money result;
    std::string stored, line1, line2;
  } cases[] = {
      {"loss, whatever was stored", -1234.5_eur, "A RESERVAS",
       "LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE     1234.50 EUROS,",
       padded("SE COMPENSARAN CON LOS BENEFICIOS FUTUROS.")},
      {"largest loss", -12345678.9_eur, "",
       "LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE 12345678.90 EUROS,",
       padded("SE COMPENSARAN CON LOS BENEFICIOS FUTUROS.")},
      {"no result", 0_eur, "LAS PERDIDAS",
       padded("NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR."), padded("")},
      {"profit, nothing stored", 500_eur, "", profit1, profit2},
      {"profit over a loss text", 500_eur, "LAS PERDIDAS DEL EJERCICIO", profit1, profit2},
      {"profit over no result", 500_eur, "NO HAY RESULTADOS", profit1, profit2},
      {"profit over the notes text", 500_eur, "EL RESULTADO SE APLICA", profit1, profit2},
      {"profit keeping its comma", 999999.99_eur, "",
       "LAS BENEFICIOS DEL EJERCICIO POR IMPORTE DE 999999.99 EUROS,", profit2},
      {"profit over a text of the user", 500_eur, "A RESERVAS VOLUNTARIAS",
       padded("EL RESULTADO SE APLICA SEGUN LOS TERMINOS DE LA MEMORIA."), padded("")},
  };
  // Each case is labelled with `why`, so a failure names the result that broke.
  for (const auto& c : cases) {
    const auto [line1, line2] = accountsentry::proposedResultLines(c.result, c.stored);
    EXPECT_EQ(line1, c.line1) << c.why;
    EXPECT_EQ(line2, c.line2) << c.why;
  }
}

}  // namespace
