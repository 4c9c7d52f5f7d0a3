// The real program started on a settings file that is no regular file: a message on the
// message line, within the frame, then the run goes on with the defaults.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "e2e_fixture.h"

namespace fs = std::filesystem;
using mx::e2e::TmuxSession;

namespace {
class SettingsE2e : public mx::e2e::ProgramFolder {};
}  // namespace

TEST_F(SettingsE2e, APipeOrAFolderAsSettingsFileIsToldAndTheProgramGoesOn) {
  struct Case {
    const char* what;
    void (*plant)(const fs::path& file);
  };
  const Case cases[] = {
      {"pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"folder", [](const fs::path& file) { fs::create_directories(file / "dentro"); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_ / "SOCMEMOR.MEM");
    c.plant(folder_ / "SOCMEMOR.MEM");
    TmuxSession t(folder_, command());
    const std::string message =
        "¡ SOCMEMOR.MEM no es un fichero: valores por omisión ! Pulse una tecla";
    ASSERT_TRUE(t.waitFor(message)) << c.what << ": " << t.row(23);
    EXPECT_EQ(t.row(23, 4, 70), message) << c.what;
    EXPECT_EQ(t.row(23, 79, 1), "║") << c.what << ": the message runs over the frame";
    t.keys("Enter");
    ASSERT_TRUE(mx::e2e::reachMainMenu(t)) << c.what;
    t.literal("-");
    ASSERT_TRUE(t.waitFor(" SALIR DEL PROGRAMA ")) << c.what;
    t.literal("+");
    EXPECT_TRUE(t.waitFor("MX_EXIT=0")) << c.what;
  }
}
