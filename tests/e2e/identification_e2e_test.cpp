// A company created in the real program (tmux, 80 x 25): page 1 of the identification filled
// in, "+" for the next number, the other pages accepted; then the company is found by its
// number and by the name search, and its record in SOCEMPRE.DBF reads back in python3-dbf.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tmux_session.h"

namespace fs = std::filesystem;
using mx::e2e::TmuxSession;

namespace {

class IdentificationEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed: no real terminal";
    folder_ = fs::temp_directory_path() / ("mx_ident_e2e_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const auto& e : fs::directory_iterator(MX_DIST_DIR))
      if (e.path().filename() != "meridax19")
        fs::copy_file(e.path(), folder_ / e.path().filename());
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string command() const {
    return std::string(MX_DIST_DIR) + "/meridax19; echo MX_EXIT=$?; sleep 600";
  }

  // The records of a table as python3-dbf reads them (tests/platform/dbf_interop.py).
  std::string readWithPython(const std::string& table) const {
    const std::string cmd = "/usr/bin/python3 '" MX_SOURCE_DIR
                            "/tests/platform/dbf_interop.py' read '" +
                            (folder_ / table).string() + "' 2>&1";
    std::string out;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return "cannot start python3";
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    return out;
  }

  fs::path folder_;
};

TEST_F(IdentificationEndToEnd, NewCompanyIsNumberedFoundAndStored) {
  TmuxSession t(folder_, command());
  ASSERT_TRUE(t.waitFor("Pulse cualquier tecla para continuar . . ."));
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor(" MENU DE MERIDAX-19 "));
  t.literal("1");
  ASSERT_TRUE(t.waitFor("¿ EMPRESA ?"));

  // "+": a new company; page 1 opens for editing.
  t.literal("+");
  ASSERT_TRUE(t.waitFor(" 1.1.- DATOS DE IDENTIFICACION ")) << t.row(23);
  EXPECT_EQ(t.row(1, 4, 10), "Nueva Alta");
  t.literal("MADRID");
  t.keys("Enter");
  t.keys("PgDn");  // the rest of the tax office
  t.keys("PgDn");  // the 2019 calendar year as it stands
  t.literal("12345678");
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor(" 12345678Z")) << "the NIF is completed with its letter";
  t.keys("Enter");
  t.literal("EMPRESA DE PRUEBA SL");
  t.keys("Enter");
  t.keys("PgDn");
  t.keys("PgDn");
  t.keys("PgDn");
  ASSERT_TRUE(t.waitFor("¿ CORRECTO ?"));
  t.keys("Enter");

  // The number: "+" takes the next free one.
  ASSERT_TRUE(t.waitFor("Alta Número")) << t.row(23);
  t.literal("+");

  // Page 2: an empty list opens for editing; "-" goes to the closing prompt.
  ASSERT_TRUE(t.waitFor("ACTIVIDADES")) << t.row(3);
  t.literal("-");
  ASSERT_TRUE(t.waitFor("¿ CORRECTO ?"));
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor(" 1.1.- CARACTERES DE LA DECLARACION "));
  EXPECT_EQ(t.row(6, 26, 15), "REGIMEN GENERAL");
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("RELACION DE ADMINISTRADORES"));
  t.literal("-");
  ASSERT_TRUE(t.waitFor("¿ CORRECTO ?"));
  t.keys("Enter");

  ASSERT_TRUE(t.waitFor(" 1.- PREPARAR DECLARACIONES "));
  ASSERT_TRUE(t.waitFor("[1] Datos de Identificación"));
  EXPECT_EQ(t.row(1, 4, 37), "Empresa    :   1 EMPRESA DE PRUEBA SL");
  t.literal("-");  // leaving the declaration menu: back to the chooser

  // Found by its number.
  ASSERT_TRUE(t.waitFor("¿ EMPRESA ?"));
  t.literal("1");
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("[1] Datos de Identificación"));
  EXPECT_EQ(t.row(1, 4, 37), "Empresa    :   1 EMPRESA DE PRUEBA SL");
  t.literal("-");

  // Found by the search window.
  ASSERT_TRUE(t.waitFor("¿ EMPRESA ?"));
  t.literal(".");
  ASSERT_TRUE(t.waitFor("PRIMEROS DIGITOS A BUSCAR"));
  t.literal("EMPRESA");
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("EMPRESA DE PRUEBA SL"));
  EXPECT_EQ(t.row(15, 37, 26), "   1  EMPRESA DE PRUEBA SL");
  t.literal("1");
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("[1] Datos de Identificación"));
  EXPECT_EQ(t.row(1, 4, 37), "Empresa    :   1 EMPRESA DE PRUEBA SL");
  t.literal("-");
  ASSERT_TRUE(t.waitFor("¿ EMPRESA ?"));
  t.literal("-");
  ASSERT_TRUE(t.waitFor(" MENU DE MERIDAX-19 "));
  t.literal("-");
  ASSERT_TRUE(t.waitFor(" SALIR DEL PROGRAMA "));
  t.literal("+");
  ASSERT_TRUE(t.waitFor("MX_EXIT=0"));

  const std::string table = readWithPython("SOCEMPRE.DBF");
  ASSERT_NE(table.find("record 1 live"), std::string::npos) << table;
  EXPECT_EQ(table.find("record 2 "), std::string::npos) << "one company only\n" << table;
  for (const char* value :
       {"'EMPRESA DE PRUEBA SL               '", "' 12345678Z'", "'MADRID              '",
        "datetime.date(2019, 1, 1)", "datetime.date(2019, 12, 31)"})
    EXPECT_NE(table.find(value), std::string::npos) << value << "\n" << table;
}

}  // namespace
