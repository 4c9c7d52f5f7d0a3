// The presenter's data on the virtual console: typed in capitals and written to the settings
// file beside what other copies wrote there, only viewed without writing, and a settings file
// that cannot be written.
#include "accountsentry/presenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "closing_fixture.h"
#include "platform/console.h"
#include "store/settings.h"

using namespace mx;
using mx::accountsentry::testing::ClosingTest;

namespace {

class Presenter : public ClosingTest {
 protected:
  std::filesystem::path file() const { return folder.path() / "SOCMEMOR.MEM"; }
  // The settings file as another copy of the program reads it.
  store::Settings onFile() const {
    store::Settings s;
    EXPECT_TRUE(s.load(file()));
    return s;
  }
  static std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
  }
};

TEST_F(Presenter, ANewPresenterIsSavedToTheSettingsFileKeepingItsOtherVariables) {
  store::Settings other;
  other.setText("MMEMZZZ", "DE OTRA COPIA");
  ASSERT_TRUE(other.save(file()));
  // Edit mode at once: name, tax number, street, number, municipality, postcode (a field
  // typed to its end is left without Enter).
  con.type("asesoria perez\r12345678zcalle mayor\r7\rleon\r24001");
  con.type(platform::key::kPgDn);
  con.type("\r");
  accountsentry::presenterData(file());
  EXPECT_EQ(con.shot(0, 3, 13, 53), " 1.6.4.- DATOS PRESENTANTE PARA INSTANCIA DE CUENTAS ");
  EXPECT_EQ(con.shot(0, 7, 10, 11), "Nombre    :");
  EXPECT_EQ(con.shot(0, 13, 54, 10), "Teléfono :");
  const store::Settings s = onFile();
  EXPECT_EQ(s.text("MMEMPRENOM"), padded("ASESORIA PEREZ", 40));
  EXPECT_EQ(s.text("MMEMPRENIF"), "12345678Z");
  EXPECT_EQ(s.text("MMEMPREDIR"), padded("CALLE MAYOR", 30));
  EXPECT_EQ(s.text("MMEMPRECOD"), "24001");
  EXPECT_EQ(s.text("MMEMPRETIP"), "+");
  EXPECT_EQ(s.text("MMEMZZZ"), "DE OTRA COPIA") << "what another copy wrote stays";
}

TEST_F(Presenter, AStoredPresenterOnlyViewedWritesNothing) {
  store::settings().setText("MMEMPRENOM", padded("GESTORIA SL", 40));
  con.type("\r");
  accountsentry::presenterData(file());
  EXPECT_EQ(con.shot(0, 7, 22, 11), "GESTORIA SL");
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(Presenter, ASettingsFileThatCannotBeWrittenIsToldAndTheDataStayInMemory) {
  con.type("asesoria perez\r");
  con.type(platform::key::kPgDn);
  con.type("\rx");
  const std::filesystem::path unwritable = folder.path() / "no-existe" / "SOCMEMOR.MEM";
  accountsentry::presenterData(unwritable);
  // The message stands while the last key is waited for.
  EXPECT_EQ(con.shot(con.screens.size() - 1, 23, 4, 35), "¡ No se puede grabar SOCMEMOR.MEM !");
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(store::settings().text("MMEMPRENOM"), padded("ASESORIA PEREZ", 40));
  EXPECT_FALSE(std::filesystem::exists(unwritable));
}

}  // namespace
