// A declaration in work for the view pages: its sections written as fixture records, a page
// run on the screen or into the text file, and the file's lines and columns read back.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../shell/program_folder.h"
#include "../taxentry/entry_fixture.h"
#include "platform/money.h"
#include "shell/output_state.h"
#include "shell/report_run.h"
#include "store/sections.h"
#include "store/settings.h"
#include "store/working_set.h"

namespace mx::taxoutput::testing {

class ViewTest : public taxentry::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    store::settings().setText("MMEMIMPWIN", "+");
    store::settings().setText("MMEMDIRWIN", "true");  // a viewer that ends at once
  }

  // Field n of the first record of a numeric section (its slot n - 2); the record is made.
  void set(const char* code, int n, platform::Money value) {
    store::writeSlots(store::areas()["DATOS"], taxentry::testing::kCompany, code,
                      {{n - 2, {value}}});
  }
  // Figures in every deduction list (D1 to D8) that the whole view and the whole agency file
  // both show, written in this order.
  void setDeductionFigures() {
    using platform::literals::operator""_eur;
    const struct {
      const char* code;
      int n;
      platform::Money value;
    } figures[] = {
        {"D5", 3, 4000.00_eur},
        {"D5", 4, 5000.00_eur},
        {"D7", 3, 1000.00_eur},
        {"D7", 25, 5.00_eur},
        {"D7", 14, 50.00_eur},
        {"D7", 41, 50.00_eur},
        {"D8", 3, 2000.00_eur},
        {"D8", 29, 25.00_eur},
        {"D8", 17, 500.00_eur},
        {"D8", 41, 300.00_eur},
        {"D3", 16, 700.00_eur},
        {"D3", 46, 200.00_eur},
        {"D3", 3, 150.00_eur},
        {"D1", 4, 250.00_eur},
        {"D1", 38, 250.00_eur},
        {"D1", 11, 600.00_eur},
        {"D1", 39, 400.00_eur},
        {"D2", 3, 300.00_eur},
        {"D2", 54, 500.00_eur},
        {"D4", 3, 80.00_eur},
        {"D4", 27, 30.00_eur},
        {"D6", 17, 5000.00_eur},
        {"D6", 22, 1000.00_eur},
    };
    for (const auto& f : figures) set(f.code, f.n, f.value);
  }
  // The record of a section exists with zeros.
  void exists(const char* code) {
    store::writeSlots(store::areas()["DATOS"], taxentry::testing::kCompany, code, {{1, {}}});
  }
  void write(const char* code, const std::vector<std::string>& lines) {
    store::writeText(store::areas()["CARAC"], taxentry::testing::kCompany, code, lines);
  }
  // A 78-character record with texts at 1-based positions.
  static std::string record(std::vector<std::pair<std::size_t, std::string>> parts) {
    std::string r(78, ' ');
    for (const auto& [at, text] : parts) r.replace(at - 1, text.size(), text);
    return r;
  }

  // One page into the text file; the file's lines without their line ends (the last is the
  // closing separator).
  std::vector<std::string> printToFile(bool (*page)()) {
    const shell::testing::InFolder here(folder.path());
    shell::setPrinterMode(true);
    EXPECT_TRUE(shell::startPrintedRun(shell::kViewFile));
    EXPECT_TRUE(page());
    EXPECT_TRUE(shell::endPrintedRun());
    return fileLines();
  }
  std::vector<std::string> fileLines() const {
    std::ifstream in(folder.path() / "VISSOCIE.TXT", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(bytes.substr(start, end - start));
    lines.push_back(bytes.substr(start));
    return lines;
  }
  // The index of the first file line that starts with the text after its one blank of margin;
  // -1 when there is none.
  static int lineIndex(const std::vector<std::string>& lines, const std::string& start,
                       int from = 0) {
    for (std::size_t i = static_cast<std::size_t>(from); i < lines.size(); ++i)
      if (lines[i].rfind(" " + start, 0) == 0) return static_cast<int>(i);
    return -1;
  }
  static std::string fileLine(const std::vector<std::string>& lines, const std::string& start,
                              int from = 0) {
    const int i = lineIndex(lines, start, from);
    return i < 0 ? "(no line " + start + ")" : lines[static_cast<std::size_t>(i)];
  }
  // The `width` characters at a column of a file line; "" when there are only blanks.
  static std::string at(const std::string& l, int c, int width = 13) {
    if (l.size() <= static_cast<std::size_t>(c)) return "";
    const std::string text = l.substr(static_cast<std::size_t>(c), width);
    return text.find_first_not_of(' ') == std::string::npos ? "" : text;
  }
};

}  // namespace mx::taxoutput::testing
