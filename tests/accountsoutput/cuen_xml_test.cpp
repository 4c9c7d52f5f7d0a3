// CUEN_XML on the program's tables: the company record, the text sections, the notes figure,
// the presenter's settings and the working set of the company in work reach the file.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../store/declaration_fixture.h"
#include "accountsoutput/deposit_xml.h"
#include "deposit_fixture.h"
#include "store/sections.h"
#include "store/settings.h"
#include "store/working_set.h"

namespace mx::accountsoutput::testing {
namespace {

namespace fs = std::filesystem;
using platform::Money;

// The base declaration fixture provides the tables (empre, carac, datos), the settings and the
// temporary folder used here.
class CuenXmlTest : public store::testing::DeclarationTest {
 protected:
  // Company 7 stored as the deposit fixture has it, and made the company in work.
  void storeFixture() {
    const DepositData d = fixtureCompany();
    const DepositCompany& c = d.company;
    platform::Table& t = empre();
    // A blank record is appended, and every field is then put into it, starting with company
    // number 7, which the sections, the figures and MNUMERO below all refer to.
    t.appendBlank();
    t.put("NUMERO", 7.0);
    for (const auto& [name, value] : {std::pair{"NIF", c.NIF},
                                      {"NOMBRE", c.NOMBRE},
                                      {"CODIGVIA", c.CODIGVIA},
                                      {"NOMBRVIA", c.NOMBRVIA},
                                      {"NUMERVIA", c.NUMERVIA},
                                      {"ESCALVIA", c.ESCALVIA},
                                      {"PISOVIA", c.PISOVIA},
                                      {"PUERTVIA", c.PUERTVIA},
                                      {"MUNIC", c.MUNIC},
                                      {"CODIGPOS", c.CODIGPOS},
                                      {"TELEFONO", c.TELEFONO},
                                      {"CNAE", c.CNAE},
                                      {"TOMO", c.TOMO},
                                      {"FOLIO", c.FOLIO},
                                      {"HOJA", c.HOJA}})
      t.put(name, std::string_view(value));
    t.put("PERINI", c.PERINI);
    t.put("PERFIN", c.PERFIN);
    t.unlockAll();

    store::writeText(carac(), 7, "I2", d.I2);
    store::writeText(carac(), 7, "I3", d.I3);
    store::writeText(carac(), 7, "I4", d.I4);
    // M6 gets two records: the first carries the current-year notes figure and the second the
    // previous year's, which is the order CUEN_XML reads them in.
    store::writeSlots(datos(), 7, "M6", {{1, {d.notesCurrent}}, {1, {d.notesPrevious}}});

    const DepositPresenter& p = d.presenter;
    for (const auto& [name, value] : {std::pair{"MMEMPRENOM", p.MMEMPRENOM},
                                      {"MMEMPRENIF", p.MMEMPRENIF},
                                      {"MMEMPREDIR", p.MMEMPREDIR},
                                      {"MMEMPRENUM", p.MMEMPRENUM},
                                      {"MMEMPRECOD", p.MMEMPRECOD},
                                      {"MMEMPREMUN", p.MMEMPREMUN},
                                      {"MMEMPRETEL", p.MMEMPRETEL},
                                      {"MMEMPRECOR", p.MMEMPRECOR}})
      store::settings().setText(name, value);

    // Setting MNUMERO to 7 is what makes this company the one CUEN_XML writes. The test at 274
    // shows that a number with no record fails.
    store::workingSet() = d.ws;
    store::runState().MNUMERO = 7;
  }

  static std::string readAll(const fs::path& file) {
    // Binary mode keeps the CR LF pairs exactly as written, so the byte comparison with
    // depositBytes holds.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(CuenXmlTest, TheCompanyInWorkIsWrittenFromItsTablesSettingsAndFigures) {
  storeFixture();
  const fs::path file = folder.path() / "DEPOSITO.XML";
  // The file already holds other text, so an equal result also shows that it was replaced whole.
  std::ofstream(file) << "el del Registro";
  std::string failure;
  ASSERT_TRUE(CUEN_XML(file, failure)) << failure;
  // The file built from the tables equals the one built straight from fixtureCompany(), so every
  // stored field, section, setting and figure reaches the file unchanged.
  EXPECT_EQ(readAll(file), depositBytes(fixtureCompany()));
  // The same values the fixture's hand-checked file carries.
  const std::string bytes = readAll(file);
  EXPECT_EQ(valueOf(bytes, 4001), "12.50");
  // The first text line is cut at 64 characters, which drops "NO SE LEE" at 65: 13 letters plus 51
  // blanks are 64. The next line is appended directly after it.
  EXPECT_EQ(valueOf(bytes, 1903), "PRIMERA LINEA" + std::string(51, ' ') + "SEGUNDA");
  // This is the third I4 administrator, which is the second one with "+" at 49. Its & < > are
  // escaped.
  EXPECT_EQ(valueOf(bytes, 8091002), "CANO &amp; HIJOS &lt;ADM&gt;");
  // The notes figure of 1000 cents is written as "10.00".
  EXPECT_EQ(valueOf(bytes, 94705), "10.00");
  // The previous-year code is the current code times 10 plus 9 (30000 gives 300009). Here it
  // carries A_PASI2[31], which is 99999999999 cents.
  EXPECT_EQ(valueOf(bytes, 300009), "999999999.99");
}

TEST_F(CuenXmlTest, NotesFigureOfThePreviousYearComesFromTheSecondRecord) {
  storeFixture();
  // A zero current figure writes no line, while the second record's -350 cents appears under the
  // previous-year code.
  store::writeSlots(datos(), 7, "M6", {{1, {Money::fromCents(0)}}, {1, {Money::fromCents(-350)}}});
  const fs::path file = folder.path() / "DEPOSITO.XML";
  std::string failure;
  ASSERT_TRUE(CUEN_XML(file, failure)) << failure;
  const std::string bytes = readAll(file);
  EXPECT_EQ(valueOf(bytes, 94705), std::nullopt);
  EXPECT_EQ(valueOf(bytes, 947059), "-3.50");
}

TEST_F(CuenXmlTest, ACompanyWithoutRecordWritesNothingAndSaysSo) {
  // No company record is stored here, so there is no company 12 to find.
  store::runState().MNUMERO = 12;
  const fs::path file = folder.path() / "DEPOSITO.XML";
  std::string failure;
  EXPECT_FALSE(CUEN_XML(file, failure));
  EXPECT_EQ(failure, "¡ No existe la empresa 12 !"_cp);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(CuenXmlTest, AFolderThatIsNotThereIsReportedAndNothingIsWritten) {
  storeFixture();
  // Neither nested folder exists, and the check at 289 shows that CUEN_XML does not create them.
  const fs::path file = folder.path() / "D2_2019" / "007" / "DEPOSITO.XML";
  std::string failure;
  EXPECT_FALSE(CUEN_XML(file, failure));
  EXPECT_TRUE(failure.starts_with("¡ No se puede escribir DEPOSITO.XML"_cp)) << failure;
  EXPECT_FALSE(fs::exists(folder.path() / "D2_2019"));
}

}  // namespace
}  // namespace mx::accountsoutput::testing
