/*
 * Tests DEPOSDIG, the digital deposit, on the virtual console, using scripted keys and a writer
 * passed in by each test. The tests check the messages it shows, the XML it puts in the company's
 * deposit folder, the notes and certificate text files it makes under `work`, the documents it
 * hands to the viewer, and the CUENTA and MEMORIA marks. Each test queues every key before calling
 * `run`. `run` reports a deposit left waiting for a key when the script runs out. The fixture's
 * viewer is a shell script that copies each file it is given to `root` as `seen_<name>`, so the
 * tests can compare what was opened with what was written.
 */
#include "accountsoutput/digital_deposit.h"

#include <gtest/gtest.h>

#include <fstream>

#include "accounts_fixture.h"
#include "accountsoutput/accounts_view.h"
#include "platform/virtual_console.h"

namespace mx::accountsoutput {
namespace {
namespace fs = std::filesystem;
using testing::AccountsTest;

class DigitalDepositTest : public AccountsTest {
 protected:
  void SetUp() override {
    AccountsTest::SetUp();
    // A viewer that keeps a copy of every file it is opened with.
    std::ofstream(root.path() / "viewer.sh")
        << "cp \"$1\" \"" << root.path().string() << "/seen_$(basename \"$1\")\"\n";
    // The deposit opens documents through the command stored in MMEMDIRWIN, so pointing it at the
    // script makes every opened file show up as a `seen_` copy.
    store::settings().setText("MMEMDIRWIN", "sh " + (root.path() / "viewer.sh").string());
  }

  // The Registry's program has made the company's deposit, its folder named in its own case.
  fs::path prepareDeposit() {
    // The folders are created in lower case while the screen names them `\D2_2019\012`, so finding
    // the file proves the lookup ignores letter case; the "first" contents let a test see that the
    // writer replaced them.
    const fs::path folder = root.path() / "d2_2019" / "012";
    fs::create_directories(folder);
    std::ofstream(folder / "DEPOSITO.XML") << "first";
    return folder / "DEPOSITO.XML";
  }

  // A writer that writes a small file, or fails with a reason.
  DepositWriter writer(bool works = true) {
    // Every path asked for is recorded, even when the write then fails, so `written` shows whether
    // DEPOSDIG ever reached the write; the failure text is what the screen appends to its message.
    return [this, works](const fs::path& file, std::string& failure) {
      written.push_back(file);
      if (!works) {
        failure = "DISCO LLENO";
        return false;
      }
      std::ofstream(file) << "<deposito/>";
      return true;
    };
  }

  // Runs the deposit; false when it was still waiting for a key when the script ran out.
  bool run(char kind, const DepositWriter& w) {
    // ScriptExhausted is how the console signals a wait with no keys left; catching it leaves the
    // screen as it was at that wait, ready to inspect.
    try {
      DEPOSDIG(kind, w);
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
    return true;
  }

  // Paths handed to the writer, in call order; stays empty when the deposit stops before writing.
  std::vector<fs::path> written;
};

// Enter continues, then the missing folder's message takes the space; `keysLeft` at zero shows
// both keys were consumed and no further question was asked.
TEST_F(DigitalDepositTest, WithoutTheDepositFolderItSaysSoAndWritesNothing) {
  con.type(platform::key::kEnter);  // continue
  con.type(' ');                    // the key after the message
  EXPECT_TRUE(run('1', writer()));
  EXPECT_EQ(row(23, 4, 53), "¡ NO ESTA CREADO EL DEPOSITO EN LA CARPETA \\D2_2019 !");
  EXPECT_TRUE(written.empty());
  EXPECT_FALSE(fs::exists(work / "MEMORIAS"));
  EXPECT_FALSE(fs::exists(work / "CERTIFIC"));
  EXPECT_EQ(field("CUENTA"), "- ");
  EXPECT_EQ(con.keysLeft(), 0u) << "the marking question is not asked";
}

// Declining with '-' skips every write but still reaches the marking question, where '+' sets both
// CUENTA and MEMORIA.
TEST_F(DigitalDepositTest, NotContinuingStillAsksTheMarkingQuestion) {
  prepareDeposit();
  con.type('-');  // do not continue
  con.type('+');  // mark as printed
  EXPECT_TRUE(run('2', writer()));
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(field("CUENTA"), "+ ");
  EXPECT_EQ(field("MEMORIA"), "+ ");
  EXPECT_EQ(row(3).find(" 1.9.T.- DEPOSITO DIGITAL: TELEMATICO ") != std::string::npos, true)
      << row(3);
  EXPECT_EQ(row(5, 1, 78), std::string(78, ' ')) << "the status line is cleared at the end";
}

// With only '-' typed, the script runs out at the marking question, so every notice row is still
// on screen; moving EMPRE to MREGISLIS puts the company's record under the status line.
TEST_F(DigitalDepositTest, ShowsTheNoticeAndThePrintingStatus) {
  store::areas()["EMPRE"].go(static_cast<std::uint32_t>(store::runState().MREGISLIS));
  con.type('-');
  EXPECT_FALSE(run('1', writer())) << "waits at the marking question";
  EXPECT_EQ(row(7, 3, 48), "¡ ATENCION ! Se pasará a la carpeta \\D2_2019\\012");
  EXPECT_EQ(row(16, 3, 62), "             MEM19012.TXT y podrá ser adjuntada como Documento");
  EXPECT_EQ(row(21, 3, 63), "¡IMPORTANTE! asegúrese de tener creado el Depósito \\D2_2019\\012");
  EXPECT_EQ(row(5, 43, 31), "ESTADO DE IMPRESION : PENDIENTE");
  EXPECT_EQ(row(23, 4, 48), "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?");
  EXPECT_EQ(row(23, 53, 19), "[ ] [+] Sí / [-] No");
}

// Enter continues and '-' leaves the marks pending; the notes and certificate names match the file
// name the notice at row 16 announces.
TEST_F(DigitalDepositTest, CompanyTwelveWritesItsThreeFilesInTheirFoldersAndOpensTheDocuments) {
  const fs::path xml = prepareDeposit();
  con.type(platform::key::kEnter);
  con.type('-');  // leave the accounts pending
  EXPECT_TRUE(run('1', writer()));
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(fs::canonical(written[0]), fs::canonical(xml)) << "found in any letter case";
  EXPECT_EQ(read(xml), "<deposito/>");
  const fs::path notes = work / "MEMORIAS" / "MEM19012.TXT";
  const fs::path certificate = work / "CERTIFIC" / "CER19012.TXT";
  ASSERT_TRUE(fs::is_regular_file(notes)) << "the folder is made when missing";
  ASSERT_TRUE(fs::is_regular_file(certificate));
  EXPECT_NE(read(notes).find("MEMORIA ABREVIADA DEL EJERCICIO 2019"), std::string::npos);
  EXPECT_NE(read(certificate).find("CERTIFICA:"), std::string::npos);
  EXPECT_EQ(read(root.path() / "seen_MEM19012.TXT"), read(notes));
  EXPECT_EQ(read(root.path() / "seen_CER19012.TXT"), read(certificate));
  // Exactly one entry per folder: the finished file, with nothing left beside it.
  for (const fs::path& folder : {work / "MEMORIAS", work / "CERTIFIC"})
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file is left in " << folder;
  EXPECT_EQ(field("CUENTA"), "- ");
  EXPECT_EQ(field("MEMORIA"), "- ");
  EXPECT_EQ(con.keysLeft(), 0u);
}

// Each failure must stop the run before the marking question and before the certificate, with the
// message's key the last one used.
TEST_F(DigitalDepositTest, AFailedWriteIsShownAndLeavesTheMarksAlone) {
  struct Case {
    const char* name;
    bool xmlWorks;
    bool notesFolderIsAFile;
    const char* message;
  };
  const Case cases[] = {
      {"deposit file", false, false, "¡ NO SE HA PODIDO GRABAR DEPOSITO.XML ! DISCO LLENO"},
      {"notes folder", true, true, "¡ NO SE PUEDE CREAR LA CARPETA MEMORIAS !"},
  };
  prepareDeposit();
  for (const Case& c : cases) {
    // Removing MEMORIAS gives each case a clean start; the second case then replaces it with a
    // plain file, so the folder cannot be created.
    fs::remove_all(work / "MEMORIAS");
    if (c.notesFolderIsAFile) std::ofstream(work / "MEMORIAS") << "x";
    con.type(platform::key::kEnter);
    con.type(' ');  // the key after the message
    EXPECT_TRUE(run('1', writer(c.xmlWorks))) << c.name << ": no marking question";
    EXPECT_NE(row(23).find(c.message), std::string::npos) << c.name << ": " << row(23);
    EXPECT_FALSE(fs::exists(work / "CERTIFIC" / "CER19012.TXT")) << c.name;
    // In the failed XML case MEMORIAS is never made, which shows the deposit file is written
    // before the notes folder is created.
    EXPECT_FALSE(fs::is_directory(work / "MEMORIAS")) << c.name;
    EXPECT_EQ(field("CUENTA"), "- ") << c.name;
    EXPECT_EQ(field("MEMORIA"), "- ") << c.name;
    EXPECT_EQ(con.keysLeft(), 0u) << c.name;
  }
}

}  // namespace
}  // namespace mx::accountsoutput
