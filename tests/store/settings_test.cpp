#include "store/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace mx::platform;
using mx::store::Settings;

namespace {
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("mx_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

const MemVar* findVar(const std::vector<MemVar>& vars, std::string_view name) {
  for (const auto& v : vars)
    if (v.name == name) return &v;
  return nullptr;
}
}  // namespace

TEST(Settings, DefaultsHaveTheirWidthsAndTheSettingsWithoutDefaultAreAbsent) {
  Settings s;
  s.reset();
  EXPECT_EQ(s.text("MMEMDIRWIN"), "C:\\WINDOWS\\NOTEPAD" + std::string(21, ' '));
  EXPECT_EQ(s.text("MMEMPRENOM"), std::string(40, ' '));
  EXPECT_EQ(s.text("MMEMPRECOR"), std::string(50, ' '));
  EXPECT_EQ(s.text(mx::store::kRegionalVariantFlag), "-");
  EXPECT_TRUE(s.on("MMEMEUROS"));
  EXPECT_FALSE(s.on("MMEMSOLO1"));
  for (const char* none :
       {"MMEMCONFIR", "MMEMCOLOR", "MMEMCURSOR", "MMEMAVISO", "MMEMPAGINA", "MMEMDIRANT"})
    EXPECT_FALSE(s.has(none)) << none;
}

TEST(Settings, AccessorsOfTheWrongTypeReadAsBlankOrZero) {
  Settings s;
  s.reset();
  s.setNumber("MMEMPAGINA", 66, 3);
  EXPECT_EQ(s.text("MMEMPAGINA"), "");
  EXPECT_EQ(s.number("MMEMDOS"), 0);
  EXPECT_EQ(s.number("MMEMNADA"), 0);
  EXPECT_EQ(s.number("MMEMPAGINA"), 66);
}

TEST_F(SettingsFile, LoadIsAdditive) {
  ASSERT_TRUE(writeMemFile(dir_ / "SOCMEMOR.MEM",
                           {{"MMEMDOS", std::string("-")}, {"MMEMCURSOR", 3.0, 1, 0}}));
  Settings s;
  s.reset();
  ASSERT_TRUE(s.load(dir_ / "SOCMEMOR.MEM"));
  EXPECT_EQ(s.text("MMEMDOS"), "-");     // replaced
  EXPECT_EQ(s.number("MMEMCURSOR"), 3);  // created
  EXPECT_EQ(s.text("MMEMIMPWIN"), "+");  // kept
}

TEST_F(SettingsFile, UnknownVariablesSurviveASaveAndOnlyMmemOnesAreWritten) {
  ASSERT_TRUE(writeMemFile(dir_ / "SOCMEMOR.MEM", {{"MMEMVIEJA", std::string("de 2017")},
                                                   {"MMEMFECHA", Date::fromYmd(2017, 6, 30)},
                                                   {"MMEMLOGICO", true},
                                                   {"MMEMANCHO", 12.25, 8, 2},
                                                   {"OTRAVAR", std::string("x")},
                                                   {"mmemminus", std::string("x")}}));
  Settings s;
  s.reset();
  ASSERT_TRUE(s.load(dir_ / "SOCMEMOR.MEM"));
  s.setText("MMEMCOLOR", "+");
  ASSERT_TRUE(s.save(dir_ / "OTRO.MEM"));

  const auto back = readMemFile(dir_ / "OTRO.MEM");
  ASSERT_TRUE(back);
  const MemVar* vieja = findVar(*back, "MMEMVIEJA");
  ASSERT_NE(vieja, nullptr);
  EXPECT_EQ(std::get<std::string>(vieja->value), "de 2017");
  ASSERT_NE(findVar(*back, "MMEMFECHA"), nullptr);
  EXPECT_EQ(std::get<Date>(findVar(*back, "MMEMFECHA")->value), Date::fromYmd(2017, 6, 30));
  ASSERT_NE(findVar(*back, "MMEMLOGICO"), nullptr);
  EXPECT_EQ(std::get<bool>(findVar(*back, "MMEMLOGICO")->value), true);
  const MemVar* ancho = findVar(*back, "MMEMANCHO");
  ASSERT_NE(ancho, nullptr);
  EXPECT_EQ(ancho->width, 8);
  EXPECT_EQ(ancho->decimals, 2);
  EXPECT_NE(findVar(*back, "MMEMCOLOR"), nullptr);
  EXPECT_NE(findVar(*back, "MMEMPRENOM"), nullptr);
  EXPECT_EQ(findVar(*back, "OTRAVAR"), nullptr);
  EXPECT_EQ(findVar(*back, "mmemminus"), nullptr);
}

TEST_F(SettingsFile, UnreadableAndUnwritableFilesAreReportedAndTheOldFileStaysWhole) {
  Settings s;
  s.reset();
  EXPECT_FALSE(s.load(dir_ / "NOEXISTE.MEM"));
  EXPECT_EQ(s.text("MMEMDOS"), "+");
  EXPECT_FALSE(s.save(dir_ / "NOCARPETA" / "SOCMEMOR.MEM"));

  // A settings file that is a folder cannot be replaced: the save fails and leaves no debris.
  std::filesystem::create_directories(dir_ / "SOCMEMOR.MEM" / "x");
  EXPECT_FALSE(s.save(dir_ / "SOCMEMOR.MEM"));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "SOCMEMOR.MEM"));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST(SettingsTemplate, ShippedTemplateProvidesEverySettingWithoutDefault) {
  Settings s;
  ASSERT_TRUE(s.load(std::filesystem::path(MX_DIST_DIR) / "SOCMEMOR.RES"));
  EXPECT_EQ(s.text("MMEMCONFIR"), "-");
  EXPECT_EQ(s.text("MMEMCOLOR"), "+");
  EXPECT_EQ(s.number("MMEMCURSOR"), 1);
  EXPECT_EQ(s.text("MMEMAVISO"), "\a");
  EXPECT_EQ(s.number("MMEMPAGINA"), 66);
  EXPECT_EQ(s.text("MMEMDIRANT"), "ZEVA18  ");
  EXPECT_EQ(s.text("MMEMDIRWIN").size(), 39u);
  EXPECT_EQ(s.text("MMEMPRETIP"), "+");
}
