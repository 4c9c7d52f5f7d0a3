// A drive for the accounts outputs: the working folder VUZE19 under a scratch root (the root
// of the drive), the four tables in it with the shipped label table, company 12 in work with
// its record filled in, and the text-file switch on with a viewer that ends at once.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../shell/program_folder.h"
#include "../shell/shell_fixture.h"
#include "../store/store_fixture.h"
#include "platform/date.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::accountsoutput::testing {

namespace fs = std::filesystem;
inline constexpr int kCompany = 12;

class AccountsTest : public shell::testing::ShellTest {
 protected:
  void SetUp() override {
    shell::testing::ShellTest::SetUp();
    work = root.path() / "VUZE19";
    fs::create_directory(work);
    platform::Table::create(work / "SOCEMPRE.RES", store::empreFields());
    platform::Table::create(work / "SOCCARAC.RES", store::caracFields());
    platform::Table::create(work / "SOCDATOS.RES", store::datosFields());
    fs::copy_file(fs::path(MX_DIST_DIR) / "SOCTEXTO.DBF", work / "SOCTEXTO.DBF");
    std::string failure;
    ASSERT_TRUE(store::openTables(store::areas(), work, failure)) << failure;
    platform::Table& empre = store::areas()["EMPRE"];
    empre.appendBlank();
    empre.put("NUMERO", static_cast<double>(kCompany));
    const std::pair<const char*, const char*> fields[] = {{"NOMBRE", "ALFA Y BETA SL"},
                                                          {"NIF", "B12345674"},
                                                          {"MUNIC", "ZARAGOZA"},
                                                          {"CODIGPOS", "50001"},
                                                          {"CODIGVIA", "CL"},
                                                          {"NOMBRVIA", "MAYOR"},
                                                          {"NUMERVIA", "7"},
                                                          {"PROVI", "ZARAGOZA"},
                                                          {"TOMO", "1234"},
                                                          {"FOLIO", "56"},
                                                          {"HOJA", "Z-9876"},
                                                          {"CNAE", "4761"},
                                                          {"CUENTA", "- "},
                                                          {"MEMORIA", "- "}};
    for (const auto& [name, text] : fields) empre.put(name, text);
    empre.put("PERFIN", platform::Date::fromYmd(2019, 12, 31));
    store::runState().MREGISLIS = static_cast<int>(empre.recno());
    empre.unlockAll();
    store::runState().MNUMERO = kCompany;
    store::runState().MNOMBRE = "ALFA Y BETA SL";
    store::settings().setText("MMEMIMPWIN", "+");
    store::settings().setText("MMEMDIRWIN", "true");
    here = std::make_unique<shell::testing::InFolder>(work);
  }
  void TearDown() override {
    here.reset();
    shell::testing::ShellTest::TearDown();
  }

  std::string field(const char* name) {
    platform::Table& empre = store::areas()["EMPRE"];
    empre.go(static_cast<std::uint32_t>(store::runState().MREGISLIS));
    return empre.getText(name);
  }
  void writeText(std::string_view code, const std::vector<std::string>& lines) {
    store::writeText(store::areas()["CARAC"], kCompany, code, lines);
  }
  // A 78-character line with pieces at 1-based positions.
  static std::string text(std::initializer_list<std::pair<int, std::string_view>> parts) {
    std::string l(78, ' ');
    for (const auto& [from, piece] : parts)
      l.replace(static_cast<std::size_t>(from - 1), piece.size(), piece);
    return l;
  }

  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The lines of a text file, without their line ends.
  static std::vector<std::string> lines(const fs::path& file) {
    const std::string bytes = read(file);
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      out.push_back(bytes.substr(start, end - start));
    out.push_back(bytes.substr(start));
    return out;
  }
  // The first line holding the text.
  static std::string lineWith(const std::vector<std::string>& lines, std::string_view piece) {
    for (const std::string& l : lines)
      if (l.find(piece) != std::string::npos) return l;
    return "(no line with " + std::string(piece) + ")";
  }
  // The characters from a 0-based column of a line (the text file has one blank of margin,
  // so report column c is at index c).
  static std::string at(const std::string& line, std::size_t col, std::size_t width) {
    return col < line.size() ? line.substr(col, width) : std::string();
  }

  store::testing::ScratchFolder root;
  fs::path work;
  std::unique_ptr<shell::testing::InFolder> here;
};

}  // namespace mx::accountsoutput::testing
