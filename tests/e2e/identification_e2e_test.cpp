// A company created in the real program (tmux, 80 x 25): page 1 of the identification filled
// in, "+" for the next number, the other pages accepted; then the company is found by its
// number and by the name search, and its record in SOCEMPRE.DBF reads back in python3-dbf.
#include <gtest/gtest.h>

#include <string>

#include "e2e_fixture.h"

using mx::e2e::choose;
using mx::e2e::leaveFromChooser;
using mx::e2e::reachMainMenu;
using mx::e2e::TmuxSession;

namespace {

class IdentificationEndToEnd : public mx::e2e::ProgramFolder {};

TEST_F(IdentificationEndToEnd, NewCompanyIsNumberedFoundAndStored) {
  TmuxSession t(folder_, command());
  ASSERT_TRUE(reachMainMenu(t));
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
  choose(t, "1");
  ASSERT_TRUE(t.waitFor("[1] Datos de Identificación"));
  EXPECT_EQ(t.row(1, 4, 37), "Empresa    :   1 EMPRESA DE PRUEBA SL");
  t.literal("-");

  // Found by the search window.
  ASSERT_TRUE(t.waitFor("¿ EMPRESA ?"));
  t.literal(".");
  ASSERT_TRUE(t.waitFor("PRIMEROS DIGITOS A BUSCAR"));
  choose(t, "EMPRESA");
  ASSERT_TRUE(t.waitFor("EMPRESA DE PRUEBA SL"));
  EXPECT_EQ(t.row(15, 37, 26), "   1  EMPRESA DE PRUEBA SL");
  choose(t, "1");
  ASSERT_TRUE(t.waitFor("[1] Datos de Identificación"));
  EXPECT_EQ(t.row(1, 4, 37), "Empresa    :   1 EMPRESA DE PRUEBA SL");
  t.literal("-");
  ASSERT_TRUE(t.waitFor("¿ EMPRESA ?"));
  ASSERT_TRUE(leaveFromChooser(t));

  const std::string table = readWithPython("SOCEMPRE.DBF");
  ASSERT_NE(table.find("record 1 live"), std::string::npos) << table;
  EXPECT_EQ(table.find("record 2 "), std::string::npos) << "one company only\n" << table;
  for (const char* value :
       {"'EMPRESA DE PRUEBA SL               '", "' 12345678Z'", "'MADRID              '",
        "datetime.date(2019, 1, 1)", "datetime.date(2019, 12, 31)"})
    EXPECT_NE(table.find(value), std::string::npos) << value << "\n" << table;
}

}  // namespace
