#include "accountsoutput/accounts_view.h"

#include <gtest/gtest.h>

#include "accounts_fixture.h"
#include "shell/output_state.h"

namespace mx::accountsoutput {
namespace {
namespace fs = std::filesystem;
using testing::AccountsTest;

class AccountsViewTest : public AccountsTest {
 protected:
  static bool neverCalled(const fs::path&, std::string& failure) {
    ADD_FAILURE() << "the deposit file was written";
    failure = "-";
    return false;
  }
  // The page headers of the text file of the view.
  std::vector<std::string> headers() const {
    std::vector<std::string> out;
    for (const std::string& l : lines(work / "VISSOCIE.TXT"))
      if (l.rfind(" Empresa : ", 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(AccountsViewTest, WithoutReportOrCertificateTheirPagesAreNotOffered) {
  con.type("IC");  // refused
  con.type("++");  // printer mode and back
  con.type('-');
  const int bells = con.bellCount();
  VISUACUE(neverCalled);
  EXPECT_EQ(con.bellCount() - bells, 2);
  EXPECT_NE(row(3).find(" 1.9.- CUENTAS VISUALIZAR POR PANTALLA "), std::string::npos) << row(3);
  EXPECT_EQ(row(9, 16, 32), "»[M] Páginas de la Memoria Anual");
  EXPECT_EQ(row(10, 16, 23), " [I] Informe de Gestión");
  EXPECT_EQ(row(11, 16, 27), " [C] Certificación de Junta");
  EXPECT_EQ(row(12, 16, 32), "»[R] Relación de Administradores");
  EXPECT_EQ(row(23, 4, 48), "¿ PAGINA ?    [-]  [-] Salir / [+] Por Impresora");
  EXPECT_FALSE(shell::outputState().printerMode);
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(AccountsViewTest, AllPagesInPrinterModePrintTheMarkedPagesInOrder) {
  struct Case {
    bool reportAndCertificate;
    std::vector<std::string> pages;
  };
  const Case cases[] = {
      {false, {"1", "2", "3", "M", "R"}},
      {true, {"1", "2", "3", "M", "I", "C", "R"}},
  };
  for (const Case& c : cases) {
    if (c.reportAndCertificate) {
      writeText("IG", {text({{1, "INFORME"}})});
      writeText("CJ", {text({{1, "1"}})});
    }
    con.type("+0");
    con.type('2');  // telematic filing: the certificate's wording
    con.type('-');
    VISUACUE(neverCalled);
    std::vector<std::string> expected;
    for (const std::string& p : c.pages)
      expected.push_back(" Empresa : 012 ALFA Y BETA SL  PAGINA " + p);
    EXPECT_EQ(headers(), expected);
    EXPECT_EQ(row(23, 4, 66),
              "¿ PAGINA ?    [-]  [-] Salir / [+] Por Pantalla / [0] Todas con\"»\"");
    EXPECT_EQ(con.keysLeft(), 0u);
    if (c.reportAndCertificate) {
      EXPECT_EQ(row(10, 16, 1), "»");
      EXPECT_EQ(row(11, 16, 1), "»");
      EXPECT_NE(read(work / "VISSOCIE.TXT").find("remiten telem\xE1ticamente"), std::string::npos);
    }
  }
}

TEST_F(AccountsViewTest, OnePageInPrinterModeIsTitledByItsName) {
  con.type("+R-");
  VISUACUE(neverCalled);
  EXPECT_EQ(headers(),
            std::vector<std::string>{" Empresa : 012 ALFA Y BETA SL  RELACION DE ADMINISTRADORES"});
}

TEST_F(AccountsViewTest, TheDepositChoicesRunTheDepositAndEndTheMenu) {
  con.type('T');
  con.type('-');  // not continuing
  con.type('+');  // marked as printed
  VISUACUE(neverCalled);
  EXPECT_NE(row(3).find(" 1.9.T.- DEPOSITO DIGITAL: TELEMATICO "), std::string::npos) << row(3);
  EXPECT_EQ(field("CUENTA"), "+ ");
  EXPECT_EQ(con.keysLeft(), 0u);
}

}  // namespace
}  // namespace mx::accountsoutput
