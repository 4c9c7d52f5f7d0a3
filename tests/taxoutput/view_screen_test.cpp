// The new pages of the tax-return view on screen with every block written: each stops at its
// pauses (one key each) and no block runs past the report area into the lines below it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/report_run.h"
#include "store/working_set.h"
#include "taxoutput/view_pages.h"
#include "view_fixture.h"

namespace mx::taxoutput {
namespace {

class ViewScreenTest : public testing::ViewTest {};

TEST_F(ViewScreenTest, EveryBlockFitsTheReportAreaBetweenTwoPauses) {
  for (const char* code : {"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "CO", "TR", "T2", "A6",
                           "L1", "L4", "L5", "L6", "EC"})
    exists(code);
  write("T1", std::vector<std::string>(13, record({{1, "B11111111"}, {52, "  7.0000"}})));
  store::WorkingSet& ws = store::workingSet();
  ws.M_REGDEDU[5] = "+";
  struct Case {
    const char* name;
    bool (*page)();
    const char* regime;
    int pauses;
  };
  const Case cases[] = {
      {"10", VISSO10, "0", 4},  {"15", VISSO15, "0", 5}, {"16", VISSO16, "0", 4},
      {"17", VISSO17, "0", 10}, {"22", VISSO22, "4", 4}, {"24", VISSO24, "3", 3},
      {"26", VISSO26, "0", 2},
  };
  for (const Case& c : cases) {
    ws.M_REGTRIBU = c.regime;
    shell::setPrinterMode(false);
    shell::startScreenPage();
    const std::vector<std::string> below = {row(22), row(23), row(24)};
    for (int pause = 1; pause <= c.pauses; ++pause) con.type(' ');
    EXPECT_TRUE(c.page()) << "page " << c.name;
    EXPECT_EQ(con.keysLeft(), 0u) << "page " << c.name;
    EXPECT_EQ((std::vector<std::string>{row(22), row(23), row(24)}), below) << "page " << c.name;
  }
}

}  // namespace
}  // namespace mx::taxoutput
