// F_DATOSINI on a small folder: sections written with the store for two neighbouring companies
// are loaded back into the working set through the tables.
#include "store/load_declaration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declaration_fixture.h"
#include "store/sections.h"
#include "store/working_set.h"

using namespace mx;
using mx::platform::Money;
using mx::store::SectionValues;
using namespace mx::platform::literals;
using mx::store::testing::DeclarationTest;

namespace {

SectionValues values(std::initializer_list<std::pair<int, Money>> slots) {
  SectionValues v{};
  for (const auto& [slot, value] : slots) v[slot - 1] = value;
  return v;
}

// A "T1" partner line: the percentage at positions 52 to 59 and the kind at 61.
std::string partner(const char* percentage, char kind) {
  std::string line(78, ' ');
  line.replace(51, 8, percentage);
  line[60] = kind;
  return line;
}

class LoadDeclaration : public DeclarationTest {
 protected:
  void SetUp() override {
    DeclarationTest::SetUp();
    // Company 7 has every kind of section; company 8, beside it in key order, has its own
    // balance sheet and partners, which must not leak into 7's.
    store::writeNumeric(
        datos(), 7, "B ",
        {values({{1, 101_eur}, {21, 121_eur}}), values({{1, 201_eur}, {32, 232_eur}}),
         values({{1, 301_eur}}), values({{32, 432.5_eur}})});
    store::writeNumeric(datos(), 7, "PE",
                        {values({{1, 11_eur}, {50, 150_eur}, {51, 151_eur}, {63, 163_eur}}),
                         values({{1, 21_eur}, {63, 263_eur}})});
    store::writeNumeric(datos(), 7, "A2", {values({{29, 2900.25_eur}})});
    store::writeNumeric(datos(), 7, "D1", {values({{1, 5_eur}, {2, 1_eur}, {8, 2_eur}})});
    store::writeNumeric(datos(), 8, "B ",
                        {values({{1, 999_eur}}), values({}), values({}), values({})});
    std::string i3(78, ' ');
    i3[0] = '3';
    i3[44] = '3';
    store::writeText(carac(), 7, "I3", {i3});
    store::writeText(
        carac(), 7, "T1",
        {partner("   30.50", 'R'), partner("   20.00", 'R'), partner("   10.00", 'X')});
    store::writeText(carac(), 8, "T1", {partner("   40.00", 'R')});
  }
};

TEST_F(LoadDeclaration, EverySectionOfTheCompanyReachesTheWorkingSet) {
  store::areas().select(store::kSlotDatos);
  EXPECT_TRUE(store::F_DATOSINI(7));
  const store::WorkingSet& ws = store::workingSet();
  EXPECT_EQ(ws.A_ACTI1[0], 101_eur);
  EXPECT_EQ(ws.A_ACTI1[20], 121_eur);
  EXPECT_EQ(ws.A_PASI1[31], 232_eur);
  EXPECT_EQ(ws.A_ACTI2[0], 301_eur);
  EXPECT_EQ(ws.A_PASI2[31], 432.5_eur);
  EXPECT_EQ(ws.A_RESU1[49], 150_eur);
  EXPECT_EQ(ws.A_DIST1[0], 151_eur);
  EXPECT_EQ(ws.A_DIST1[12], 163_eur);
  EXPECT_EQ(ws.A_RESU2[0], 21_eur);
  EXPECT_EQ(ws.A_DIST2[12], 263_eur);
  EXPECT_EQ(ws.M_BASETRAN, 2900.25_eur);
  EXPECT_EQ(ws.M_REGTRIBU, "3");
  EXPECT_EQ(ws.M_TIPOTRAN, "3");
  // Three partner lines of company 7 read until the key changes; company 8's is not among them.
  EXPECT_EQ(ws.M_RESITRAN, 50.5_dec);
  EXPECT_EQ(ws.M_NORETRAN, 10_dec);
  EXPECT_EQ(ws.M_NOIDTRAN, 39.5_dec);
  EXPECT_EQ(ws.M_REGDEDU[2], "+");
  EXPECT_EQ(ws.A_DEDUC[0], 5_eur);
  EXPECT_EQ(ws.A_DEDUC[1], 3_eur);
  EXPECT_EQ(store::areas().currentSlot(), store::kSlotEmpre);
}

TEST_F(LoadDeclaration, ACompanyWithoutSectionsLoadsZerosAndBlanks) {
  store::F_DATOSINI(7);
  ASSERT_TRUE(store::F_DATOSINI(9));
  const store::WorkingSet& ws = store::workingSet();
  for (Money v : ws.A_ACTI1) EXPECT_EQ(v, Money());
  for (Money v : ws.A_PASI2) EXPECT_EQ(v, Money());
  for (Money v : ws.A_DIST1) EXPECT_EQ(v, Money());
  for (Money v : ws.A_DEDUC) EXPECT_EQ(v, Money());
  EXPECT_EQ(ws.M_BASETRAN, Money());
  EXPECT_EQ(ws.M_REGTRIBU, "0");
  EXPECT_EQ(ws.M_TIPOTRAN, " ");
  EXPECT_EQ(ws.M_NOIDTRAN, 100);
}

TEST_F(LoadDeclaration, ListOfNumericRecordsStopsWhereTheKeyChanges) {
  EXPECT_EQ(store::readNumericList(datos(), 7, "B ").size(), 4u);
  EXPECT_EQ(store::readNumericList(datos(), 7, "PE").size(), 2u);
  EXPECT_EQ(store::readNumericList(datos(), 7, "D2").size(), 0u);
  const auto eight = store::readNumericList(datos(), 8, "B ");
  ASSERT_EQ(eight.size(), 4u);
  EXPECT_EQ(eight[0][0], 999_eur);
}

// The loader reads each table's stretch of the company at once: what it gives for a section
// must be what a read of that section alone gives, for neighbours in key order too.
TEST_F(LoadDeclaration, SectionsReadWholeMatchEachSectionReadAlone) {
  store::writeNumeric(datos(), 70, "B ", {values({{1, 70_eur}})});
  store::writeNumeric(datos(), 1, "PE", {values({{1, 1_eur}})});
  store::writeText(carac(), 70, "I3", {std::string(78, '7')});
  // Two of company 7's partner lines deleted: hidden from both reads alike, as the program
  // runs.
  struct Hidden {
    Hidden() { platform::Table::setDeletedHidden(true); }
    ~Hidden() { platform::Table::setDeletedHidden(false); }
  } hidden;
  store::writeText(carac(), 7, "T1", {partner("   99.00", 'R')}, {.deleteSurplus = true});
  const char* codes[] = {"B ", "PE", "A2", "D1", "D2", "I3", "T1"};
  for (int company : {1, 7, 8, 9, 70}) {
    store::TableSectionSource source(datos(), carac(), company);
    for (const char* code : codes) {
      EXPECT_EQ(source.numeric(code), store::readNumericList(datos(), company, code))
          << company << " " << code;
      EXPECT_EQ(source.text(code), store::readList(carac(), company, code))
          << company << " " << code;
    }
  }
  store::TableSectionSource seven(datos(), carac(), 7);
  ASSERT_EQ(seven.numeric("B").size(), 4u);
  EXPECT_EQ(seven.numeric("B")[3][31], 432.5_eur);
  ASSERT_EQ(seven.text("T1").size(), 1u);
  EXPECT_EQ(seven.text("T1")[0], partner("   99.00", 'R'));
}

}  // namespace
