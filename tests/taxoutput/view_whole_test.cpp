// The whole tax-return view of a fixture grouping with every regime flag on, printed with "00"
// into the text file and compared line by line with the file kept beside this test. When a
// page's layout changes on purpose, read the run's file the failure names and, once it is
// right, copy it over the expected one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/decimal.h"
#include "store/run_state.h"
#include "store/working_set.h"
#include "taxoutput/view_menu.h"
#include "view_fixture.h"

namespace mx::taxoutput {
namespace {
namespace fs = std::filesystem;
using namespace platform::literals;

class ViewWholeTest : public testing::ViewTest {
 protected:
  // A grouping (regime "3", type "3") with Canary reserves, a tax group, a merger and joint
  // taxation, and a value or two on every page.
  void fillDeclaration() {
    store::runState().MNOMBRE = "LIBRERIA DEL PUERTO SL";
    store::WorkingSet& ws = store::workingSet();
    ws.M_REGTRIBU = "3";
    ws.M_TIPOTRAN = "3";
    ws.M_RESITRAN = 90_dec;
    ws.M_RESERCAN = "+";
    ws.M_REGGRUPO = "+";
    ws.M_REGFUSIO = "+";
    ws.M_REGCONJU = "+";
    for (std::string& flag : ws.M_REGDEDU) flag = "+";
    ws.A_ACTI1[0] = 12000.00_eur;
    ws.A_PASI1[0] = 3000.00_eur;
    ws.A_RESU1[0] = 250000.00_eur;
    ws.A_DIST1[0] = 40000.00_eur;
    ws.A_DIST1[3] = 1200.00_eur;
    ws.A_DIST1[4] = 800.00_eur;
    ws.A_DIST2[4] = 500.00_eur;
    std::vector<store::SectionValues> ec(4);
    ec[2][0] = 3000.00_eur;
    ec[2][3] = 40000.00_eur;
    ec[3][40] = 120.00_eur;
    store::writeNumeric(store::areas()["DATOS"], taxentry::testing::kCompany, "EC", ec);
    set("A1", 3, 40000.00_eur);
    set("A1", 4, 10000.00_eur);
    set("A6", 27, 6000.00_eur);
    set("A6", 42, 44000.00_eur);
    set("A6", 5, 900.00_eur);
    set("A6", 6, 400.00_eur);
    set("A6", 9, 300.00_eur);
    set("L1", 3, 44000.00_eur);
    set("L1", 9, 25.00_eur);
    set("L1", 10, 11000.00_eur);
    set("L1", 22, 11000.00_eur);
    set("L5", 6, 9000.00_eur);
    set("L5", 21, 9000.00_eur);
    set("L6", 4, 100.00_eur);
    set("TR", 3, 100000.00_eur);
    set("TR", 6, 20000.00_eur);
    set("TR", 10, 80000.00_eur);
    set("TR", 11, 2000.00_eur);
    set("TR", 15, 8000.00_eur);
    setDeductionFigures();
    set("T2", 11, 44000.00_eur);
    set("T2", 3, 25.00_eur);
    set("T2", 19, 75.00_eur);
    write("T1", {record({{1, "B11111111"},
                         {11, "SOCIO UNO SL"},
                         {40, "35"},
                         {52, " 70.0000"},
                         {60, "R"},
                         {62, "1"}})});
    std::string group(78, ' ');
    group.replace(0, 18, "A12345678B87654321");
    group.replace(66, 12, "          42");
    write("GR", {group, std::string(78, ' ')});
    write("FU", {record({{1, "F"}, {2, "B33333333"}, {11, "ABSORBIDA SL"}, {64, "    15000.00"}}),
                 record({{2, "A44444444"}, {11, "ABSORBENTE SA"}})});
  }
  static std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(bytes.substr(start, end - start));
    lines.push_back(bytes.substr(start));
    return lines;
  }
};

TEST_F(ViewWholeTest, AllPagesOfTheViewMatchTheExpectedTextFile) {
  fillDeclaration();
  {
    const shell::testing::InFolder here(folder.path());
    con.type("+00-");
    VISUASOC();
  }
  std::ifstream in(folder.path() / "VISSOCIE.TXT", std::ios::binary);
  const std::string actual{std::istreambuf_iterator<char>(in), {}};
  const fs::path expectedFile =
      fs::path(MX_SOURCE_DIR) / "tests" / "taxoutput" / "expected" / "whole_view.txt";
  std::ifstream ex(expectedFile, std::ios::binary);
  const std::string expected{std::istreambuf_iterator<char>(ex), {}};
  if (actual != expected) {
    const fs::path kept = fs::path(::testing::TempDir()) / "whole_view.actual.txt";
    std::ofstream(kept, std::ios::binary) << actual;
    ADD_FAILURE() << "the view differs from " << expectedFile << "; this run's file is " << kept;
  }
  const std::vector<std::string> a = linesOf(actual), e = linesOf(expected);
  for (std::size_t i = 0; i < std::min(a.size(), e.size()); ++i)
    if (a[i] != e[i]) {
      ADD_FAILURE() << "line " << i + 1 << ":\n  got      [" << a[i] << "]\n  expected [" << e[i]
                    << "]";
      break;
    }
  EXPECT_EQ(a.size(), e.size());
}

}  // namespace
}  // namespace mx::taxoutput
