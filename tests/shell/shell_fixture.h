// A virtual console and the shell's state at its start-up values, with sound on and the
// confirm setting off, for the screen tests of the shell.
#pragma once

#include <gtest/gtest.h>

#include "platform/cp850.h"
#include "platform/virtual_console.h"
#include "shell/form.h"
#include "shell/state.h"
#include "store/settings.h"

namespace mx::shell::testing {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setConsole(&con);
    resetShellState();
    resetForms();
    store::settings().reset();
    store::settings().setText("MMEMAVISO", "\a");
    store::settings().setText("MMEMCONFIR", "-");
  }
  void TearDown() override {
    resetForms();
    resetShellState();
    store::settings().reset();
    platform::setConsole(nullptr);
  }

  // Row text from a column, as UTF-8 for readable expectations.
  std::string row(int r, int col = 0, int width = platform::Console::kCols) const {
    return platform::toUtf8(con.text(r, col, width));
  }

  platform::VirtualConsole con;
};

}  // namespace mx::shell::testing
