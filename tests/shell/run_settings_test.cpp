/*
 * Runs loadRunSettings on a scratch drive root that holds the working folder VUZE19 and, in some
 * tests, a last-year folder named by MMEMDIRANT. Settings come from SOCMEMOR.MEM if it exists.
 * Otherwise they come from the SOCMEMOR.RES template, or from last year's SOCMEMOR.MEM taken over
 * the template. The result lands in store::settings(), and the problems come back as the returned
 * messages.
 */
#include "shell/run_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../store/store_fixture.h"
#include "platform/mem_file.h"
#include "store/settings.h"

namespace fs = std::filesystem;
using namespace mx;
using platform::MemVar;

namespace {
// A drive root holding the working folder "VUZE19" and, when a test makes it, last year's
// installation beside it.
class RunSettings : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(work()); }

  fs::path work() const { return root_ / "VUZE19"; }
  // The template sets MMEMCOLOR and names last year's folder as "ZEVA18", padded to eight
  // characters.
  void writeTemplate() {
    store::Settings t;
    t.reset();
    t.setText("MMEMCOLOR", "+");
    t.setText("MMEMDIRANT", "ZEVA18  ");
    ASSERT_TRUE(t.save(work() / "SOCMEMOR.RES"));
  }
  std::string text(std::string_view name) { return store::settings().text(name); }

  store::testing::ScratchFolder scratch_;
  const fs::path root_ = scratch_.path();
};
}  // namespace

// With only the template, SOCMEMOR.RES is renamed to SOCMEMOR.MEM. A setting the template lacks
// keeps its default, as the 39-character MMEMDIRWIN shows.
TEST_F(RunSettings, FirstRunMovesTheTemplateIntoPlace) {
  writeTemplate();
  EXPECT_TRUE(shell::loadRunSettings(work()).empty());
  EXPECT_TRUE(fs::exists(work() / "SOCMEMOR.MEM"));
  EXPECT_FALSE(fs::exists(work() / "SOCMEMOR.RES"));
  EXPECT_EQ(text("MMEMCOLOR"), "+");
  EXPECT_EQ(text("MMEMDIRWIN").size(), 39u);  // a default the template does not override
}

// Last year's values win over the template, except MMEMDIRANT, which keeps the template's "ZEVA18
// ". The written SOCMEMOR.MEM also carries last year's MMEMVIEJA, and the template stays in place.
TEST_F(RunSettings, FirstRunTakesLastYearsSettingsAndLeavesTheTemplate) {
  writeTemplate();
  fs::create_directories(root_ / "zeva18");  // matched without regard to letter case
  ASSERT_TRUE(platform::writeMemFile(root_ / "zeva18" / "SocMemor.mem",
                                     {{"MMEMCOLOR", std::string("-")},
                                      {"MMEMPRENOM", std::string("ASESORIA PEREZ")},
                                      {"MMEMDIRANT", std::string("TAXO17  ")},
                                      {"MMEMVIEJA", std::string("2018")}}));
  EXPECT_TRUE(shell::loadRunSettings(work()).empty());

  EXPECT_TRUE(fs::exists(work() / "SOCMEMOR.RES"));
  EXPECT_EQ(text("MMEMCOLOR"), "-");
  EXPECT_EQ(text("MMEMPRENOM"), "ASESORIA PEREZ");
  EXPECT_EQ(text("MMEMDIRANT"), "ZEVA18  ");
  store::Settings written;
  ASSERT_TRUE(written.load(work() / "SOCMEMOR.MEM"));
  EXPECT_EQ(written.text("MMEMCOLOR"), "-");
  EXPECT_EQ(written.text("MMEMDIRANT"), "ZEVA18  ");
  EXPECT_EQ(written.text("MMEMVIEJA"), "2018");
}

// An existing SOCMEMOR.MEM is read as it is. Last year's MMEMPRENOM is not taken, so it stays at
// its 40-blank default.
TEST_F(RunSettings, AnExistingSettingsFileIsReadAndLastYearIsIgnored) {
  writeTemplate();
  ASSERT_TRUE(platform::writeMemFile(work() / "SOCMEMOR.MEM", {{"MMEMCOLOR", std::string("-")}}));
  fs::create_directories(root_ / "ZEVA18");
  ASSERT_TRUE(platform::writeMemFile(root_ / "ZEVA18" / "SOCMEMOR.MEM",
                                     {{"MMEMPRENOM", std::string("OTRO")}}));
  EXPECT_TRUE(shell::loadRunSettings(work()).empty());
  EXPECT_EQ(text("MMEMCOLOR"), "-");
  EXPECT_EQ(text("MMEMPRENOM"), std::string(40, ' '));
  EXPECT_TRUE(fs::exists(work() / "SOCMEMOR.RES"));
}

// Whatever the file says, MMEMEUROS and MMEMLIMI2 come out "+" and the regional variant flag "-".
// In the cases, MMEMDIRANT values TAXO12, TAXO15 and TAXO17XY become ZEVA18, while TAXO11, ZEVA17
// and OTRA are kept.
TEST_F(RunSettings, ForcedSettingsWinOverTheFile) {
  struct Case {
    std::string dirant;
    std::string expected;
  };
  const Case cases[] = {
      {"TAXO15", "ZEVA18"},     {"TAXO12  ", "ZEVA18"},   {"TAXO17XY", "ZEVA18"},
      {"TAXO11  ", "TAXO11  "}, {"ZEVA17  ", "ZEVA17  "}, {"OTRA", "OTRA"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::writeMemFile(
        work() / "SOCMEMOR.MEM", {{"MMEMEUROS", std::string("-")},
                                  {"MMEMLIMI2", std::string("-")},
                                  {std::string(store::kRegionalVariantFlag), std::string("+")},
                                  {"MMEMDIRANT", c.dirant}}));
    EXPECT_TRUE(shell::loadRunSettings(work()).empty());
    EXPECT_EQ(text("MMEMEUROS"), "+");
    EXPECT_EQ(text("MMEMLIMI2"), "+");
    EXPECT_EQ(text(store::kRegionalVariantFlag), "-");
    EXPECT_EQ(text("MMEMDIRANT"), c.expected) << c.dirant;
  }
}

// MMEMIMPWIN shows the defaults are in force, and MMEMCOLOR has no entry at all.
TEST_F(RunSettings, MissingAndUnwritableSettingsAreReported) {
  // Neither the settings file nor its template: the defaults, and a message.
  auto messages = shell::loadRunSettings(work());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("SOCMEMOR.MEM"), std::string::npos);
  EXPECT_EQ(text("MMEMIMPWIN"), "+");
  EXPECT_FALSE(store::settings().has("MMEMCOLOR"));

  // Last year's settings taken over but the new file cannot be written: one message, and the
  // run goes on with last year's values.
  fs::create_directories(root_ / "ZEVA18");
  ASSERT_TRUE(
      platform::writeMemFile(root_ / "ZEVA18" / "SOCMEMOR.MEM", {{"MMEMCOLOR", std::string("-")}}));
  // NOEXISTE is missing, yet ZEVA18 beside it under the same root is still found. MMEMDIRANT comes
  // out "ZEVA18  " even with no template to set it.
  messages = shell::loadRunSettings(root_ / "NOEXISTE");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("grabar"), std::string::npos);
  EXPECT_EQ(text("MMEMCOLOR"), "-");
  EXPECT_EQ(text("MMEMDIRANT"), "ZEVA18  ");
}
