// A console and the program's state at its start-up values (shell, forms, run state, working
// set, settings with sound on and the confirm setting off, deleted records hidden, the lock
// wait the program installs), for the screen tests; the state is reset again and the console
// taken away afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/cp850.h"
#include "platform/table.h"
#include "platform/virtual_console.h"
#include "shell/form.h"
#include "shell/program_state.h"
#include "shell/state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace mx::shell::testing {

template <typename Console>
class StartUpTestOn : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setConsole(&con);
    resetProgramState();
    store::settings().setText("MMEMAVISO", "\a");
    store::settings().setText("MMEMCONFIR", "-");
  }
  void TearDown() override {
    resetProgramState();
    platform::setConsole(nullptr);
  }

  // Row text from a column, as UTF-8 for readable expectations.
  std::string row(int r, int col = 0, int width = platform::Console::kCols) const {
    return platform::toUtf8(con.text(r, col, width));
  }

  Console con;
};

using ShellTest = StartUpTestOn<platform::VirtualConsole>;

}  // namespace mx::shell::testing
