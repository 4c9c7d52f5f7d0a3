/*
 * Tests Settings, the store of MMEM-prefixed values kept in .MEM files. reset installs the
 * defaults, and typed accessors read blank or zero on a type mismatch. Loading adds to the values
 * in memory. Saving writes only names with the upper-case MMEM prefix, and copies records no one
 * changed back byte for byte. A save merges into what another copy saved since this one loaded.
 * Two spawned helper processes saving at the same time must never leave a torn file or lose a
 * setting. record builds raw file records from a 32-byte header and a value.
 */
#include "store/settings.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

// Passed to posix_spawn so the helper processes inherit this environment.
extern char** environ;

using namespace mx::platform;
using mx::store::Settings;

namespace {
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random seed and the test name make each test's folder distinct from other tests and
    // other runs.
    dir_ = std::filesystem::temp_directory_path() /
           ("mx_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void putBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A record as the file holds it: header (name, type code, offsets 16 and 17) and value.
std::string record(std::string_view name, unsigned char type, unsigned char len0,
                   unsigned char len1, const std::string& value) {
  // The name fills the bytes before offset 11, where the type code goes. The other header bytes
  // stay zero.
  std::string h(32, '\0');
  std::memcpy(h.data(), name.data(), name.size());
  h[11] = static_cast<char>(type);
  h[16] = static_cast<char>(len0);
  h[17] = static_cast<char>(len1);
  return h + value;
}

// The raw eight bytes of the double, in this machine's byte order.
std::string doubleBytes(double v) {
  std::string b(8, '\0');
  std::memcpy(b.data(), &v, 8);
  return b;
}

const MemVar* findVar(const std::vector<MemVar>& vars, std::string_view name) {
  for (const auto& v : vars)
    if (v.name == name) return &v;
  return nullptr;
}
}  // namespace

// Text defaults come padded to their full width, e.g. 18 characters of path plus 21 spaces gives
// 39. The settings named in the loop have no default, so reset leaves them absent until a file
// provides them.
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

// A numeric setting reads as "" through text, a text setting reads as 0 through number, and an
// unknown name also reads as 0.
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

// Date, logical and numeric values survive a save, with a numeric keeping its width of 8 and 2
// decimals. Defaults such as MMEMPRENOM are written too. Names without the prefix are dropped, and
// so is the lower-case mmem one, so the prefix match is case-sensitive.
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

  const auto read = readMemFile(dir_ / "OTRO.MEM");
  ASSERT_TRUE(read);
  const std::vector<MemVar>* back = &read.vars;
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

// A missing file and a folder give different problems. A failed load keeps the previous MMEMDOS
// value. Counting a single entry in dir_ shows that the failed save left no temporary file beside
// the folder.
TEST_F(SettingsFile, UnreadableAndUnwritableFilesAreReportedAndTheOldFileStaysWhole) {
  Settings s;
  s.reset();
  FileProblem problem{};
  EXPECT_FALSE(s.load(dir_ / "NOEXISTE.MEM", &problem));
  EXPECT_EQ(problem, FileProblem::Missing);
  EXPECT_FALSE(s.load(dir_, &problem));
  EXPECT_EQ(problem, FileProblem::NotRegular);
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

// markUnchanged comes before setText, so only MMEMDOS counts as changed. The two records of other
// types come back unchanged, and the next 34 bytes (a 32-byte header plus a 2-byte value) hold the
// new MMEMDOS.
TEST_F(SettingsFile, SettingsNobodyChangedAreWrittenBackToTheByte) {
  const std::string dateTime = record("MMEMFECHA", 0xD4, 1, 0, doubleBytes(2458485.75));
  const std::string foreign = record("MMEMRARO", 0xC1, 9, 0, "");
  putBytes(dir_ / "SOCMEMOR.MEM",
           dateTime + foreign + record("MMEMDOS", 0xC3, 2, 0, std::string("+") + '\0') + '\x1A');
  Settings s;
  s.reset();
  ASSERT_TRUE(s.load(dir_ / "SOCMEMOR.MEM"));
  s.markUnchanged();
  s.setText("MMEMDOS", "-");
  ASSERT_TRUE(s.save(dir_ / "SOCMEMOR.MEM"));
  const std::string written = fileBytes(dir_ / "SOCMEMOR.MEM");
  EXPECT_EQ(written.substr(0, dateTime.size() + foreign.size()), dateTime + foreign);
  EXPECT_EQ(written.substr(dateTime.size() + foreign.size(), 34),
            record("MMEMDOS", 0xC3, 2, 0, std::string("-") + '\0'));
}

// Each save merges with the file as it is now. The second copy's save keeps the first copy's COLOR
// and PRENOM. The first copy's later save keeps the second's DOS. Neither copy's memory is
// updated.
TEST_F(SettingsFile, ASaveKeepsWhatAnotherCopySavedSinceThisOneRead) {
  const std::filesystem::path file = dir_ / "SOCMEMOR.MEM";
  ASSERT_TRUE(writeMemFile(file, {{"MMEMCOLOR", std::string("+")}, {"MMEMDOS", std::string("+")}}));
  Settings first, second;
  for (Settings* s : {&first, &second}) {
    s->reset();
    ASSERT_TRUE(s->load(file));
    s->markUnchanged();
  }
  first.setText("MMEMCOLOR", "-");
  first.setText("MMEMPRENOM", "PRIMERA");
  ASSERT_TRUE(first.save(file));
  second.setText("MMEMDOS", "-");
  ASSERT_TRUE(second.save(file));
  // Setting an empty text still creates the setting, so has() is true after the reload.
  first.setText("MMEMAVISO", "");  // a later save of the first copy keeps the second's change
  ASSERT_TRUE(first.save(file));

  Settings back;
  ASSERT_TRUE(back.load(file));
  EXPECT_EQ(back.text("MMEMCOLOR"), "-");
  EXPECT_EQ(back.text("MMEMPRENOM"), "PRIMERA");
  EXPECT_EQ(back.text("MMEMDOS"), "-");
  EXPECT_TRUE(back.has("MMEMAVISO"));
  EXPECT_EQ(second.text("MMEMCOLOR"), "+");  // memory is not re-read: only the file is merged
}

TEST_F(SettingsFile, TwoCopiesSavingAtOnceLoseNothingAndNeverTearTheFile) {
  const std::filesystem::path file = dir_ / "SOCMEMOR.MEM";
  ASSERT_TRUE(writeMemFile(file, {{"MMEMCOLOR", std::string("+")}}));
  constexpr int kSaves = 60;
  // The helper is started twice, once per prefix. Each run saves kSaves new settings, e.g.
  // MMEMA000 to MMEMA059.
  const std::string program = MX_HELPER_DIR "/settings_saver";
  std::vector<pid_t> copies;
  for (const char* prefix : {"MMEMA", "MMEMB"}) {
    const std::string count = std::to_string(kSaves);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()),
                    const_cast<char*>(prefix), const_cast<char*>(count.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    copies.push_back(pid);
  }
  // While they save, every read finds a whole file.
  int reads = 0;
  std::vector<int> status(copies.size(), -1);
  // A status of -1 marks a child not yet reaped. WNOHANG lets the loop keep reading the file until
  // both children have been reaped.
  for (std::size_t done = 0; done < copies.size();) {
    const std::string bytes = fileBytes(file);
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(bytes.back(), '\x1A');
    const auto vars = decodeMemFile(bytes);
    // A file cut short or interleaved would not re-encode to the same bytes.
    ASSERT_EQ(encodeMemFile(vars), bytes) << "a torn file after " << reads << " reads";
    ASSERT_NE(findVar(vars, "MMEMCOLOR"), nullptr);
    ++reads;
    for (std::size_t i = 0; i < copies.size(); ++i)
      if (status[i] == -1 && ::waitpid(copies[i], &status[i], WNOHANG) == copies[i]) ++done;
  }
  for (int s : status) EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0);

  const auto read = readMemFile(file);
  ASSERT_TRUE(read);
  std::vector<std::string> missing;
  for (const char* prefix : {"MMEMA", "MMEMB"})
    for (int i = 0; i < kSaves; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "%s%03d", prefix, i);
      if (!findVar(read.vars, name)) missing.push_back(name);
    }
  EXPECT_TRUE(missing.empty()) << missing.size() << " settings lost, the first "
                               << (missing.empty() ? "" : missing.front());
  EXPECT_NE(findVar(read.vars, "MMEMCOLOR"), nullptr);
}

// The shipped template must supply every setting that reset leaves absent.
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
