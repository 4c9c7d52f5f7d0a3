// The submission file from the real program in a real terminal (tmux, 80 x 25): a closed
// company's file written through the view menu into AEAT/200 beside the working folder, read
// back, and the return marked as filed, read back with python3-dbf.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_fixture.h"

using mx::e2e::choose;
using mx::e2e::reachMainMenu;
using mx::e2e::rowShows;
using mx::e2e::TmuxSession;
namespace fs = std::filesystem;

namespace {

const char* kEstado = R"(
import dbf
e = dbf.Table('SOCEMPRE.DBF'); e.open(dbf.READ_ONLY)
for r in e:
    if int(r.numero) == 7:
        print('ESTADO[' + '%-2s' % r.estado + ']')
)";

class SubmissionInATerminal : public mx::e2e::ProgramFolder {
 protected:
  // The program's files go one folder down, so that the folder above stands for the drive root.
  void SetUp() override {
    ProgramFolder::SetUp();
    if (IsSkipped()) return;
    root_ = folder_;
    const fs::path work = root_ / "VUZE19";
    std::vector<fs::path> shipped;
    for (const auto& e : fs::directory_iterator(root_)) shipped.push_back(e.path());
    fs::create_directory(work);
    for (const fs::path& p : shipped) fs::rename(p, work / p.filename());
    folder_ = work;
    storeCompanies({{7, "SIETE SA", {{"ESTADO", "- "}, {"NIF", "A28000004"}}}});
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  fs::path root_;
};

TEST_F(SubmissionInATerminal, AClosedCompanysFileIsWrittenAtTheDriveRootAndTheReturnMarked) {
  TmuxSession t(folder_, command());
  ASSERT_TRUE(reachMainMenu(t));
  t.literal("1");
  choose(t, "7");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?"));
  t.literal("8");
  ASSERT_TRUE(t.waitFor(" 1.8.- I.SOCIEDADES VISUALIZAR POR PANTALLA ")) << t.row(3);
  t.literal("P ");
  ASSERT_TRUE(t.waitFor(" 1.7.P.- PREPARAR FICHERO INTERNET : I. SOCIEDADES ")) << t.row(3);
  EXPECT_TRUE(rowShows(t, 9, 10, "con el nombre : 20019007.SOC.")) << t.row(9);
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ IMPRIMIR ?")) << t.row(23);
  t.keys("Enter");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?")) << t.row(23);
  t.literal("+");
  // Back in the declaration's menu.
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?")) << t.row(23);
  t.literal("-");
  ASSERT_TRUE(mx::e2e::leaveFromChooser(t));

  EXPECT_FALSE(fs::exists(folder_ / "AEAT")) << "not in the working folder";
  const fs::path file = root_ / "AEAT" / "200" / "20019007.SOC";
  ASSERT_TRUE(fs::exists(file));
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // Envelope 328 + 18; pages 1, 2, 3 to 8, 12, 13, 14, 4B, 19, 20 and D of a return with no
  // regime, deduction or group page.
  EXPECT_EQ(bytes.size(), 328u + 18u + 954u + 2288u + 1074u + 768u + 1006u + 683u + 1108u + 853u +
                              1823u + 1771u + 1095u + 1074u + 2009u + 1686u + 672u);
  EXPECT_EQ(bytes.find_first_of("\r\n"), std::string::npos);
  EXPECT_TRUE(bytes.starts_with("<T200020190A0000><AUX>"));
  EXPECT_EQ(bytes.substr(328, 12), "<T20001000> ");
  EXPECT_EQ(bytes.substr(328 + 12, 10), "NA28000004") << "no result to pay: type N, the NIF";
  EXPECT_EQ(bytes.substr(328 + 954, 12), "<T20002000> ");
  EXPECT_TRUE(bytes.ends_with("</T200DID00></T200020190A0000>"));
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
      << "no temporary file left beside it";

  const std::string out = runPython(kEstado);
  EXPECT_NE(out.find("ESTADO[+ ]"), std::string::npos) << out;
}

}  // namespace
