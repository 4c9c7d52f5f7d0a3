/*
 * Tests loadRunSettings, which fills the global settings for the working folder VUZE19 and returns
 * a list of messages that is empty when all went well. The settings come from that folder's
 * SOCMEMOR.MEM, or on a first run from last year's ZEVA18 installation beside it, or else from the
 * SOCMEMOR.RES template. Each test writes some of these files into a scratch drive root, calls
 * loadRunSettings, then checks store::settings() and what is left on disk. The cases cover the
 * first run, values forced whatever the file says, missing or unwritable files, symbolic links,
 * entries that are not regular files, and records carried over byte for byte.
 */
#include "app/run_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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
  // Only the working folder is made here; each test decides which of the template, the settings
  // file and last year's file exist.
  void SetUp() override { fs::create_directories(work()); }

  fs::path work() const { return root_ / "VUZE19"; }
  // Starts from the defaults and changes two values, so a test can tell a template value from a
  // default and from last year's. MMEMDIRANT is padded to eight characters.
  void writeTemplate() {
    store::Settings t;
    t.reset();
    t.setText("MMEMCOLOR", "+");
    t.setText("MMEMDIRANT", "ZEVA18  ");
    ASSERT_TRUE(t.save(work() / "SOCMEMOR.RES"));
  }
  // Reads the global settings that loadRunSettings fills, not any file on disk.
  std::string text(std::string_view name) { return store::settings().text(name); }
  // The whole file as raw bytes, used to prove a file was left untouched or that a record came
  // over unchanged.
  static std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // lstat does not follow links, so a symbolic link at the path counts as not regular, even when
  // it points at a regular file.
  static bool isRegular(const fs::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }

  // Declared before root_ so that it is built first; root_ is initialised from its path in
  // declaration order.
  store::testing::ScratchFolder scratch_;
  const fs::path root_ = scratch_.path();
};
}  // namespace

// With only the template present, the template is renamed into place: SOCMEMOR.MEM appears,
// SOCMEMOR.RES is gone, and no message is returned.
TEST_F(RunSettings, FirstRunMovesTheTemplateIntoPlace) {
  writeTemplate();
  EXPECT_TRUE(app::loadRunSettings(work()).empty());
  EXPECT_TRUE(fs::exists(work() / "SOCMEMOR.MEM"));
  EXPECT_FALSE(fs::exists(work() / "SOCMEMOR.RES"));
  EXPECT_EQ(text("MMEMCOLOR"), "+");
  EXPECT_EQ(text("MMEMDIRWIN").size(), 39u);  // a default the template does not override
}

// When last year's folder exists, its values win over the template's, and the template stays where
// it was.
TEST_F(RunSettings, FirstRunTakesLastYearsSettingsAndLeavesTheTemplate) {
  writeTemplate();
  fs::create_directories(root_ / "zeva18");  // matched without regard to letter case
  // The file name is in mixed case too, so both the folder and the file are found without regard
  // to case.
  ASSERT_TRUE(platform::writeMemFile(root_ / "zeva18" / "SocMemor.mem",
                                     {{"MMEMCOLOR", std::string("-")},
                                      {"MMEMPRENOM", std::string("ASESORIA PEREZ")},
                                      {"MMEMDIRANT", std::string("TAXO17  ")},
                                      {"MMEMVIEJA", std::string("2018")}}));
  EXPECT_TRUE(app::loadRunSettings(work()).empty());

  EXPECT_TRUE(fs::exists(work() / "SOCMEMOR.RES"));
  EXPECT_EQ(text("MMEMCOLOR"), "-");
  EXPECT_EQ(text("MMEMPRENOM"), "ASESORIA PEREZ");
  // Not last year's "TAXO17  " but the name of the folder the settings were taken from, padded to
  // eight.
  EXPECT_EQ(text("MMEMDIRANT"), "ZEVA18  ");
  store::Settings written;
  // The values taken over are also written into the new SOCMEMOR.MEM, not only held in memory.
  ASSERT_TRUE(written.load(work() / "SOCMEMOR.MEM"));
  EXPECT_EQ(written.text("MMEMCOLOR"), "-");
  EXPECT_EQ(written.text("MMEMDIRANT"), "ZEVA18  ");
  EXPECT_EQ(written.text("MMEMVIEJA"), "2018");
}

// An existing SOCMEMOR.MEM is used as it stands: last year's MMEMPRENOM is not applied, and the
// template is not consumed.
TEST_F(RunSettings, AnExistingSettingsFileIsReadAndLastYearIsIgnored) {
  writeTemplate();
  ASSERT_TRUE(platform::writeMemFile(work() / "SOCMEMOR.MEM", {{"MMEMCOLOR", std::string("-")}}));
  fs::create_directories(root_ / "ZEVA18");
  ASSERT_TRUE(platform::writeMemFile(root_ / "ZEVA18" / "SOCMEMOR.MEM",
                                     {{"MMEMPRENOM", std::string("OTRO")}}));
  EXPECT_TRUE(app::loadRunSettings(work()).empty());
  EXPECT_EQ(text("MMEMCOLOR"), "-");
  // Not last year's "OTRO" but the default, forty blanks.
  EXPECT_EQ(text("MMEMPRENOM"), std::string(40, ' '));
  EXPECT_TRUE(fs::exists(work() / "SOCMEMOR.RES"));
}

// Whatever the file holds, MMEMEUROS and MMEMLIMI2 come out "+" and the regional-variant flag "-";
// MMEMDIRANT is rewritten for some values and kept for others.
TEST_F(RunSettings, ForcedSettingsWinOverTheFile) {
  struct Case {
    std::string dirant;
    std::string expected;
  };
  // The first three are replaced by an unpadded "ZEVA18"; the other three, including another ZEVA
  // year and an unrelated name, are kept with their padding.
  const Case cases[] = {
      {"TAXO15", "ZEVA18"},     {"TAXO12  ", "ZEVA18"},   {"TAXO17XY", "ZEVA18"},
      {"TAXO11  ", "TAXO11  "}, {"ZEVA17  ", "ZEVA17  "}, {"OTRA", "OTRA"},
  };
  for (const auto& c : cases) {
    // The file is rewritten on each pass, so every case reads only its own values.
    ASSERT_TRUE(platform::writeMemFile(
        work() / "SOCMEMOR.MEM", {{"MMEMEUROS", std::string("-")},
                                  {"MMEMLIMI2", std::string("-")},
                                  {std::string(store::kRegionalVariantFlag), std::string("+")},
                                  {"MMEMDIRANT", c.dirant}}));
    EXPECT_TRUE(app::loadRunSettings(work()).empty());
    EXPECT_EQ(text("MMEMEUROS"), "+");
    EXPECT_EQ(text("MMEMLIMI2"), "+");
    EXPECT_EQ(text(store::kRegionalVariantFlag), "-");
    EXPECT_EQ(text("MMEMDIRANT"), c.expected) << c.dirant;
  }
}

TEST_F(RunSettings, MissingAndUnwritableSettingsAreReported) {
  // Neither the settings file nor its template: the defaults, and a message.
  auto messages = app::loadRunSettings(work());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("SOCMEMOR.MEM"), std::string::npos);
  // MMEMIMPWIN is a default; MMEMCOLOR has no default at all, so it exists only when some file
  // supplies it.
  EXPECT_EQ(text("MMEMIMPWIN"), "+");
  EXPECT_FALSE(store::settings().has("MMEMCOLOR"));

  // Last year's settings taken over but the new file cannot be written: one message, and the
  // run goes on with last year's values.
  fs::create_directories(root_ / "ZEVA18");
  ASSERT_TRUE(
      platform::writeMemFile(root_ / "ZEVA18" / "SOCMEMOR.MEM", {{"MMEMCOLOR", std::string("-")}}));
  // This folder does not exist, so writing SOCMEMOR.MEM there fails, while ZEVA18 is still found
  // beside it under the same root.
  messages = app::loadRunSettings(root_ / "NOEXISTE");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("grabar"), std::string::npos);
  EXPECT_EQ(text("MMEMCOLOR"), "-");
  EXPECT_EQ(text("MMEMDIRANT"), "ZEVA18  ");
}

TEST_F(RunSettings, TakingOverLastYearsSettingsNeverWritesThroughAPlantedLink) {
  fs::create_directories(root_ / "ZEVA18");
  ASSERT_TRUE(
      platform::writeMemFile(root_ / "ZEVA18" / "SOCMEMOR.MEM", {{"MMEMCOLOR", std::string("-")}}));
  fs::create_directories(root_ / "fuera");
  // A file with known content, so the test can later show it was not written through the link.
  std::ofstream(root_ / "fuera" / "victima") << "intacto";
  // The temporary name the settings file used to be written under, planted beforehand.
  fs::create_symlink(root_ / "fuera" / "victima",
                     work() / ("SOCMEMOR.MEM.tmp" + std::to_string(::getpid())));
  // Loading succeeds and writes a regular SOCMEMOR.MEM; the link's target keeps "intacto".
  EXPECT_TRUE(app::loadRunSettings(work()).empty());
  EXPECT_EQ(bytesOf(root_ / "fuera" / "victima"), "intacto");
  EXPECT_TRUE(isRegular(work() / "SOCMEMOR.MEM"));
  EXPECT_EQ(text("MMEMCOLOR"), "-");

  // A link at the settings file's own name, leading nowhere yet: replaced, never followed.
  fs::remove(work() / "SOCMEMOR.MEM");
  // A dangling link at the settings file's name: last year's values are taken again, and the link
  // is replaced without its target ever being created.
  fs::create_symlink(root_ / "fuera" / "nuevo", work() / "SOCMEMOR.MEM");
  EXPECT_TRUE(app::loadRunSettings(work()).empty());
  EXPECT_FALSE(fs::exists(root_ / "fuera" / "nuevo"));
  EXPECT_TRUE(isRegular(work() / "SOCMEMOR.MEM"));
  EXPECT_EQ(text("MMEMCOLOR"), "-");

  // A link to a settings file elsewhere is read, and a save replaces the link, not that file.
  fs::remove(work() / "SOCMEMOR.MEM");
  ASSERT_TRUE(
      platform::writeMemFile(root_ / "fuera" / "ajeno.mem", {{"MMEMCOLOR", std::string("+")}}));
  const std::string ajeno = bytesOf(root_ / "fuera" / "ajeno.mem");
  // A link to a real settings file is read through (MMEMCOLOR "+"); the later save puts a regular
  // file at the link's name and leaves ajeno.mem as it was.
  fs::create_symlink(root_ / "fuera" / "ajeno.mem", work() / "SOCMEMOR.MEM");
  EXPECT_TRUE(app::loadRunSettings(work()).empty());
  EXPECT_EQ(text("MMEMCOLOR"), "+");
  store::settings().setText("MMEMCOLOR", "-");
  ASSERT_TRUE(store::settings().save(work() / "SOCMEMOR.MEM"));
  EXPECT_EQ(bytesOf(root_ / "fuera" / "ajeno.mem"), ajeno);
  EXPECT_TRUE(isRegular(work() / "SOCMEMOR.MEM"));
}

// A bad entry at any of the three places gives exactly one message naming it, the defaults, and
// the entry left where it was.
TEST_F(RunSettings, ASettingsFileThatIsNoRegularFileGivesAMessageAndTheDefaults) {
  enum class Kind { Folder, Fifo, LinkToZero, TooLarge };
  enum class Where { SettingsFile, LastYear, Template };
  // Four ways a path can fail to be a readable settings file: a directory with a child in it, a
  // FIFO that no one writes (opening it for reading would block), a link to an endless device, and
  // a file one byte over kMaxMemFileSize.
  auto plant = [](Kind kind, const fs::path& at) {
    switch (kind) {
      case Kind::Folder:
        fs::create_directories(at / "dentro");
        break;
      case Kind::Fifo:
        ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);  // nobody ever writes to it
        break;
      case Kind::LinkToZero:
        fs::create_symlink("/dev/zero", at);
        break;
      case Kind::TooLarge:
        std::ofstream(at, std::ios::binary) << std::string(platform::kMaxMemFileSize + 1, 'x');
        break;
    }
  };
  struct Case {
    Kind kind;
    Where where;
    std::string named;  // what the message names
  };
  const Case cases[] = {
      {Kind::Folder, Where::SettingsFile, "SOCMEMOR.MEM"},
      {Kind::Fifo, Where::SettingsFile, "SOCMEMOR.MEM"},
      {Kind::LinkToZero, Where::SettingsFile, "SOCMEMOR.MEM"},
      {Kind::TooLarge, Where::SettingsFile, "SOCMEMOR.MEM"},
      {Kind::Folder, Where::LastYear, "ZEVA18/SOCMEMOR.MEM"},
      {Kind::Fifo, Where::LastYear, "ZEVA18/SOCMEMOR.MEM"},
      {Kind::LinkToZero, Where::LastYear, "ZEVA18/SOCMEMOR.MEM"},
      {Kind::TooLarge, Where::LastYear, "ZEVA18/SOCMEMOR.MEM"},
      {Kind::Folder, Where::Template, "SOCMEMOR.RES"},
      {Kind::Fifo, Where::Template, "SOCMEMOR.RES"},
      {Kind::LinkToZero, Where::Template, "SOCMEMOR.RES"},
      {Kind::TooLarge, Where::Template, "SOCMEMOR.RES"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own drive root unidadN, so nothing one case leaves behind reaches the
    // next.
    const fs::path drive = root_ / ("unidad" + std::to_string(++n));
    const fs::path folder = drive / "VUZE19";
    fs::create_directories(folder);
    fs::create_directories(drive / "ZEVA18");
    fs::path bad;
    // The template itself is bad; there is no settings file, and ZEVA18 stays empty.
    if (c.where == Where::Template) {
      bad = folder / "SOCMEMOR.RES";
    } else {
      // A valid template whose MMEMCOLOR "+" shows whether it was used.
      store::Settings t;
      t.reset();
      t.setText("MMEMCOLOR", "+");
      ASSERT_TRUE(t.save(folder / "SOCMEMOR.RES"));
      bad =
          c.where == Where::LastYear ? drive / "ZEVA18" / "SOCMEMOR.MEM" : folder / "SOCMEMOR.MEM";
    }
    plant(c.kind, bad);
    const std::string what = c.named + " case " + std::to_string(n);

    const auto messages = app::loadRunSettings(folder);
    ASSERT_EQ(messages.size(), 1u) << what;
    EXPECT_NE(messages[0].find(c.named), std::string::npos) << messages[0];
    // Each message starts with the byte 0xAD and a blank and ends with " !".
    EXPECT_TRUE(messages[0].starts_with("\xAD ") && messages[0].ends_with(" !")) << messages[0];
    // With the key prompt after it, the message ends by column 78 of the message line.
    EXPECT_LE(messages[0].size(), 59u) << messages[0];
    EXPECT_EQ(text("MMEMIMPWIN"), "+") << what;
    // symlink_status, so the link to /dev/zero counts as present without being followed.
    EXPECT_TRUE(fs::exists(fs::symlink_status(bad))) << what << ": left where it was";
    if (c.where == Where::LastYear) {
      // Last year's file is not taken: the template is, as when there is none.
      EXPECT_EQ(text("MMEMCOLOR"), "+") << what;
      // The template is moved into place as a regular SOCMEMOR.MEM, as on an ordinary first run.
      EXPECT_TRUE(isRegular(folder / "SOCMEMOR.MEM")) << what;
      EXPECT_FALSE(fs::exists(folder / "SOCMEMOR.RES")) << what;
    } else {
      // Neither a bad settings file nor a bad template lets any file's values in: only the
      // defaults.
      EXPECT_FALSE(store::settings().has("MMEMCOLOR")) << what;
    }
    if (c.where == Where::Template) {
      // Not even a link is made at the settings file's name.
      EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "SOCMEMOR.MEM"))) << what;
    }
  }
}

TEST_F(RunSettings, LastYearsDateTimeAndForeignSettingsComeOverToTheByte) {
  // A date-time record (type 0xD4: the day with the time as a fraction) and one of a type the
  // program does not know, as another year's program may have written them.
  std::string dateTime(32, '\0');
  // Each record starts with a 32-byte header holding the name from offset 0 and a type byte at
  // offset 11; the date-time record then carries the double in host byte order, the foreign record
  // carries no data, and the file ends with the byte 0x1A.
  dateTime.replace(0, 9, "MMEMFECHA");
  dateTime[11] = '\xD4';
  dateTime[16] = 1;
  const double stamp = 2458485.75;  // 1 January 2019, 18:00
  dateTime.append(reinterpret_cast<const char*>(&stamp), sizeof stamp);
  std::string foreign(32, '\0');
  foreign.replace(0, 8, "MMEMRARO");
  foreign[11] = '\xC1';
  fs::create_directories(root_ / "ZEVA18");
  std::ofstream(root_ / "ZEVA18" / "SOCMEMOR.MEM", std::ios::binary)
      << dateTime << foreign << '\x1A';

  EXPECT_TRUE(app::loadRunSettings(work()).empty());
  const std::string written = bytesOf(work() / "SOCMEMOR.MEM");
  // Both records must appear unchanged, as runs of bytes, in the file written for this year.
  EXPECT_NE(written.find(dateTime), std::string::npos) << "the date-time lost its time or type";
  EXPECT_NE(written.find(foreign), std::string::npos) << "the foreign record was dropped";
}
