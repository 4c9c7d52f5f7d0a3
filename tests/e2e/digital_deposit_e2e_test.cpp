// The digital deposit of a closed company through the real menus in a real terminal (tmux,
// 80 x 25): the Registry's program has made the company's deposit with a first DEPOSITO.XML at
// the root of the drive (the folder above the working folder); the viewer setting names a
// script that copies each document it is opened with aside. Afterwards the XML passes xmllint,
// both documents are in their folders, the marks are read back with python3-dbf, and a second
// copy of the program still finds the company reserved while the first is in its declaration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "e2e_fixture.h"
#include "store/settings.h"
#include "tmux_session.h"

using mx::e2e::choose;
using mx::e2e::reachMainMenu;
using mx::e2e::rowShows;
using mx::e2e::TmuxSession;

namespace {
namespace fs = std::filesystem;

const char* kMarks = R"(
import dbf
e = dbf.Table('VUZE19/SOCEMPRE.DBF'); e.open(dbf.READ_ONLY)
for r in e:
    if int(r.numero) == 12:
        print('MARKS[' + ''.join('%-2s' % f for f in (r.cuenta, r.memoria, r.caracter)) + ']')
)";

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DigitalDepositInATerminal : public mx::e2e::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    if (IsSkipped()) return;
    storeCompanies(
        {{12,
          "ALFA & BETA SL",
          {{"ESTADO", "- "}, {"CUENTA", "- "}, {"MEMORIA", "- "}, {"NIF", "B12345678"}}}});
    work_ = folder_ / "VUZE19";
    fs::create_directory(work_);
    for (const auto& e : fs::directory_iterator(folder_))
      if (e.path() != work_) fs::rename(e.path(), work_ / e.path().filename());
    // What the Registry's program leaves: the company's folder and a first DEPOSITO.XML.
    fs::create_directories(folder_ / "D2_2019" / "012");
    std::ofstream(folder_ / "D2_2019" / "012" / "DEPOSITO.XML") << "<?xml version=\"1.0\"?><x/>";
    // The viewer: a script beside the working folder copying the file into SEEN.
    fs::create_directory(folder_ / "SEEN");
    std::ofstream(folder_ / "viewer.sh") << "cp \"$1\" ../SEEN/\n";
    mx::store::Settings set;
    set.reset();
    const fs::path mem = work_ / "SOCMEMOR.MEM";
    ASSERT_TRUE(set.load(fs::exists(mem) ? mem : work_ / "SOCMEMOR.RES"));
    set.setText("MMEMDIRWIN", "sh ../viewer.sh");
    ASSERT_TRUE(set.save(mem));
  }
  fs::path work_;
};

TEST_F(DigitalDepositInATerminal, WritesTheDepositAndBothDocumentsThenKeepsTheCompanyReserved) {
  TmuxSession t(work_, command());
  ASSERT_TRUE(reachMainMenu(t));
  t.literal("1");
  choose(t, "12");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?"));
  t.literal("9");
  ASSERT_TRUE(t.waitFor(" 1.9.- CUENTAS VISUALIZAR POR PANTALLA ")) << t.row(3);
  t.literal("T");
  ASSERT_TRUE(t.waitFor(" 1.9.T.- DEPOSITO DIGITAL: TELEMATICO ")) << t.row(3);
  EXPECT_TRUE(rowShows(t, 5, 43, "ESTADO DE IMPRESION : PENDIENTE")) << t.row(5);
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ CONTINUAR ?")) << t.row(23);
  t.keys("Enter");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?")) << t.row(23);
  t.literal("+");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?")) << t.row(23);
  EXPECT_TRUE(rowShows(t, 1, 4, "Empresa    :  12 ALFA & BETA SL")) << "still in its declaration";

  // The files: the XML a real parser accepts, with the company's name escaped; both
  // documents in their folders and as the viewer was given them.
  const fs::path xml = folder_ / "D2_2019" / "012" / "DEPOSITO.XML";
  const std::string lint = mx::e2e::detail::run(
      "xmllint --noout " + mx::e2e::detail::quote(xml.string()) + " 2>&1; echo RC=$?");
  EXPECT_NE(lint.find("RC=0"), std::string::npos) << lint;
  const std::string deposit = read(xml);
  EXPECT_NE(deposit.find("ALFA &amp; BETA SL"), std::string::npos) << deposit.substr(0, 400);
  EXPECT_NE(deposit.find("B12345678"), std::string::npos);
  const fs::path notes = work_ / "MEMORIAS" / "MEM19012.TXT";
  const fs::path certificate = work_ / "CERTIFIC" / "CER19012.TXT";
  ASSERT_TRUE(fs::is_regular_file(notes));
  ASSERT_TRUE(fs::is_regular_file(certificate));
  EXPECT_NE(read(notes).find("MEMORIA ABREVIADA DEL EJERCICIO 2019"), std::string::npos);
  EXPECT_NE(read(notes).find("ALFA & BETA SL"), std::string::npos);
  EXPECT_NE(read(certificate).find("CERTIFICA:"), std::string::npos);
  EXPECT_NE(read(certificate).find("ALFA & BETA SL N.I.F. B12345678"), std::string::npos);
  EXPECT_EQ(read(folder_ / "SEEN" / "MEM19012.TXT"), read(notes));
  EXPECT_EQ(read(folder_ / "SEEN" / "CER19012.TXT"), read(certificate));

  // Marked printed, and still reserved by this copy: a second copy is refused the company.
  std::string marks = runPython(kMarks);
  EXPECT_NE(marks.find("MARKS[+ + R ]"), std::string::npos) << marks;
  {
    TmuxSession other(work_, command());
    ASSERT_TRUE(reachMainMenu(other));
    other.literal("1");
    choose(other, "12");
    EXPECT_TRUE(rowShows(other, 23, 22, "(.) Buscar / (-) Salir / (+) Alta  ¡ RESERVADA !"))
        << other.row(23);
  }

  // Leaving the declaration lets the company go.
  t.literal("-");
  ASSERT_TRUE(mx::e2e::leaveFromChooser(t));
  marks = runPython(kMarks);
  EXPECT_NE(marks.find("MARKS[+ +   ]"), std::string::npos) << marks;
}

}  // namespace
