/*
 * Tests F_NIF, which checks a ten-character NIF in place. Alone, it completes or corrects the
 * number and reports whether it was accepted as typed. As the validator of an F_GET field, a
 * refusal keeps the cursor on the field showing the completed value, so the next Enter accepts it.
 */
#include "shell/nif.h"

#include "shell/form.h"
#include "shell_fixture.h"

namespace mx::shell::testing {
namespace {
namespace key = platform::key;

// F_NIF returns false when it rewrites the value, either by adding or correcting the control
// letter with the digits right-aligned ("23" becomes "       23T"), or when it cannot read a NIF.
TEST(Nif, CompletesTheControlLetter) {
  struct Case {
    std::string typed;
    bool accepted;
    std::string value;
  } cases[] = {
      {"12345678  ", false, " 12345678Z"},
      {" 12345678Z", true, " 12345678Z"},
      {"12345678Z ", true, " 12345678Z"},
      {"12345678A ", false, " 12345678Z"},
      {"B12345678 ", true, "B12345678 "},
      {"X1234567L ", true, "X1234567L "},
      {"          ", true, "          "},
      {"00000000  ", true, "00000000  "},
      {"23        ", false, "       23T"},
      {"1         ", false, "        1R"},
      {"22        ", false, "       22E"},
      {"1234567890", false, "1234567890"},  // more than nine digits: no NIF, refused as typed
  };
  for (const auto& c : cases) {
    std::string nif = c.typed;
    EXPECT_EQ(F_NIF(nif), c.accepted) << "'" << c.typed << "'";
    EXPECT_EQ(nif, c.value) << "'" << c.typed << "'";
  }
}

using NifField = ShellTest;

TEST_F(NifField, DigitsAloneAreCompletedAndRefusedOnceThenAccepted) {
  struct Case {
    std::string typed, value;
    int enters;  // Enters the field needed
  } cases[] = {
      {"12345678", " 12345678Z", 2},
      {"B12345678", "B12345678 ", 1},
      {"12345678A", " 12345678Z", 2},
  };
  for (const auto& c : cases) {
    std::string nif(10, ' '), next = "-";
    std::vector<std::string> looks;
    // Each Ins records which variable is being edited and what the NIF field shows, revealing
    // whether the last Enter moved on.
    installKey(key::kIns,
               [&](const std::string& var) { looks.push_back(var + ":" + con.text(10, 30, 10)); });
    F_GET(10, 30, Var("MNIF", nif), "!!!!!!!!!!", {}, [&] { return F_NIF(nif); });
    F_GET(11, 30, Var("MSIGUE", next), "X");
    con.type(c.typed);
    for (int i = 0; i < c.enters; ++i) {
      con.type(key::kEnter);
      con.type(key::kIns);
    }
    // This completes MSIGUE so that runForm returns.
    con.type("\r");
    runForm();
    EXPECT_EQ(nif, c.value) << c.typed;
    ASSERT_EQ(looks.size(), static_cast<std::size_t>(c.enters)) << c.typed;
    if (c.enters == 2) {
      EXPECT_EQ(looks[0], "MNIF:" + c.value) << "refused once, showing the completed value";
    }
    EXPECT_EQ(looks.back(), "MSIGUE:" + c.value) << c.typed;
  }
}

}  // namespace
}  // namespace mx::shell::testing
