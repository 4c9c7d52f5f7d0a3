// The screen that writes the submission file: its texts, the file written on a blank answer and
// not on "-", the marking question and ESTADO after each way through it, and a file that could
// not be written shown to the user with the return left unmarked.
#include "taxoutput/submission_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "../shell/program_folder.h"
#include "../store/declaration_fixture.h"
#include "platform/cp850.h"
#include "store/run_state.h"
#include "taxoutput/submission_pages.h"

namespace mx::taxoutput {
namespace {
namespace fs = std::filesystem;

// Pages that all have their layouts, for the screen's way through a written file.
const SubmissionPage kLaidOutPages[] = {
    {"3 ", "03000>", 200, nullptr, &kPage3},
    {"D ", "DID00>", 200, nullptr, &kPageD},
};
// A list with a page that has no layout: the writer refuses the whole file.
const SubmissionPage kPagesWithOneUnlaid[] = {
    {"3 ", "03000>", 200, nullptr, &kPage3},
    {"9 ", "09000>"},
};

const std::string kAskWrite = "¿ IMPRIMIR ?  [ ]  [-] Salir";
const std::string kAskMark = "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ? [ ] [+] Sí / [-] No";

class SubmissionScreenTest : public store::testing::DeclarationTest {
 protected:
  void SetUp() override {
    DeclarationTest::SetUp();
    addCompany({7, "SIETE, S.L.", "  ", false, "- "});
    store::runState().MNUMERO = 7;
    store::runState().MNOMBRE = "SIETE, S.L.";
    // The program runs from a folder under the drive root; the file goes to AEAT/200 beside it.
    fs::create_directories(folder.path() / "VUZE19");
    inFolder.emplace(folder.path() / "VUZE19");
  }
  void TearDown() override {
    inFolder.reset();
    DeclarationTest::TearDown();
  }

  fs::path file() const { return folder.path() / "AEAT" / "200" / "20019007.SOC"; }

  std::string estadoOnDisk() {
    auto t = otherUser();
    for (std::uint32_t r = 1; r <= t->recordCount(); ++r) {
      t->go(r);
      if (static_cast<int>(t->getNumber("NUMERO")) == 7) return t->getText("ESTADO");
    }
    return "missing";
  }

  // What the screen of wait `i` shows from a column of a row, as many characters as `text`
  // has on the screen.
  std::string shown(std::size_t i, int row, int col, const std::string& text) const {
    return con.shot(i, row, col, static_cast<int>(platform::toCp850(text).size()));
  }

  std::optional<shell::testing::InFolder> inFolder;
};

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Flow {
  const char* why;
  std::string keys;
  bool laidOut;     // all pages have their layouts (else one of them has none)
  bool folderFree;  // AEAT can be made (else a file of that name is in the way)
  bool written;
  std::string estado;
  std::string lastMessage;  // of the last wait for a key
};
void PrintTo(const Flow& f, std::ostream* os) {
  *os << f.why;
}

class SubmissionScreenFlow : public SubmissionScreenTest,
                             public ::testing::WithParamInterface<Flow> {};

TEST_P(SubmissionScreenFlow, WritesTheFileAndMarksTheReturnOnlyAsFarAsItWorked) {
  const Flow& f = GetParam();
  if (!f.folderFree) std::ofstream(folder.path() / "AEAT") << "in the way";
  con.type(platform::toCp850(f.keys));
  if (f.laidOut)
    INTDIREC("P ", kLaidOutPages);
  else
    INTDIREC("P ", kPagesWithOneUnlaid);
  EXPECT_EQ(con.keysLeft(), 0u) << "every key answers a prompt";
  EXPECT_EQ(fs::exists(file()), f.written);
  EXPECT_EQ(estadoOnDisk(), f.estado);
  ASSERT_FALSE(con.screens.empty());
  EXPECT_EQ(shown(0, 23, 4, kAskWrite), kAskWrite);
  EXPECT_EQ(shown(con.screens.size() - 1, 23, 4, f.lastMessage + " "), f.lastMessage + " ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubmissionScreenFlow,
    ::testing::Values(
        Flow{"BlankWritesAndPlusMarksFiled", "\r+", true, true, true, "+ ", kAskMark},
        Flow{"BlankWritesAndMinusMarksPending", "\r-", true, true, true, "- ", kAskMark},
        Flow{"MinusWritesNothingAndStillAsks", "-+", true, true, false, "+ ", kAskMark},
        Flow{"APageWithoutLayoutIsShownAndNotMarked", "\rx", false, true, false, "- ",
             "¡ Falta el formato de la página 9 !"},
        Flow{"AFolderThatCannotBeMadeIsShownAndNotMarked", "\rx", true, false, false, "- ",
             "¡ No se puede crear la carpeta AEAT/200 !"}),
    [](const ::testing::TestParamInfo<Flow>& info) { return std::string(info.param.why); });

TEST_F(SubmissionScreenTest, TheWrittenFileHoldsTheEnvelopeAndThePages) {
  con.type("\r+");
  INTDIREC("P ", kLaidOutPages);
  const std::string bytes = readAll(file());
  EXPECT_EQ(bytes.size(), 328u + 1074u + 672u + 18u);
  EXPECT_EQ(bytes.substr(328, 12), "<T20003000> ");
  EXPECT_EQ(bytes.substr(328 + 1074, 12), "<T200DID00> ");
  EXPECT_TRUE(bytes.ends_with("</T200DID00></T200020190A0000>"));
}

TEST_F(SubmissionScreenTest, TheScreenOfEachChoice) {
  const struct {
    const char* choice;
    const char* title;
  } cases[] = {
      {"P ", " 1.7.P.- PREPARAR FICHERO INTERNET : I. SOCIEDADES "},
      {"E ", " 1.7.E.- PREPARAR FICHERO INTERNET : I. SOCIEDADES+EC "},
  };
  for (const auto& c : cases) {
    con.screens.clear();
    con.type("-+");
    INTDIREC(c.choice, kLaidOutPages);
    ASSERT_FALSE(con.screens.empty());
    const std::string title = con.shot(0, 3, 1, 78);
    EXPECT_NE(title.find(c.title), std::string::npos) << title;
    const struct {
      int row;
      std::string text;
    } lines[] = {
        {1, "   Empresa    :   7 SIETE, S.L."},
        {6, "         Con esta opción se prepara el fichero para Internet"},
        {8, "         carpeta \\Aeat\\200 del disco origen del programa"},
        {9, "         con el nombre : 20019007.SOC."},
        {14, "         del programa \"P \" o la opción \"E \" si desea incluir"},
        {15, "         el Estado de Cambios en el Patrimonio Neto."},
    };
    for (const auto& l : lines)
      EXPECT_EQ(shown(0, l.row, 1, l.text + " "), l.text + " ") << c.choice << " row " << l.row;
  }
}

}  // namespace
}  // namespace mx::taxoutput
