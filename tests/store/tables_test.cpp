/*
 * Checks the store's table layer: the field lists of the four tables, the slot, alias, file and
 * index-key table, and how openTables turns a folder of shipped files into open work areas. Each
 * test builds its files in a fresh ScratchFolder, usually with writeShippedFiles, then calls
 * openTables with a new WorkAreas and inspects the files on disk, the open slots and the failure
 * text. Field lists are compared through byName, so order and decimals only matter where a test
 * checks them by position.
 */
#include "store/tables.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/cp850.h"
#include "store/sections.h"
#include "store_fixture.h"

namespace fs = std::filesystem;
using namespace mx;
using mx::platform::FieldType;
using mx::store::testing::ScratchFolder;

namespace {

// Flattens a field list into name → (type, length); a later field with the same name overwrites an
// earlier one, and field order and decimals are dropped.
std::map<std::string, std::pair<FieldType, int>> byName(
    const std::vector<platform::FieldDef>& fields) {
  std::map<std::string, std::pair<FieldType, int>> out;
  for (const auto& f : fields) out[f.name] = {f.type, f.length};
  return out;
}

}  // namespace

TEST(TableStructures, CompanyRecordHasEveryFieldAtTheWidthTheScreenAccepts) {
  const auto fields = byName(store::empreFields());
  const std::map<std::string, std::pair<FieldType, int>> expected = {
      {"NUMERO", {FieldType::Numeric, 3}},      {"NOMBRE", {FieldType::Character, 35}},
      {"NIF", {FieldType::Character, 10}},      {"DELEG", {FieldType::Character, 20}},
      {"ADMIN", {FieldType::Character, 20}},    {"CODIGADM", {FieldType::Character, 5}},
      {"PERINI", {FieldType::Date, 8}},         {"PERFIN", {FieldType::Date, 8}},
      {"PERIODO", {FieldType::Character, 1}},   {"CNAE", {FieldType::Character, 4}},
      {"CODIGVIA", {FieldType::Character, 2}},  {"NOMBRVIA", {FieldType::Character, 30}},
      {"NUMERVIA", {FieldType::Character, 3}},  {"ESCALVIA", {FieldType::Character, 2}},
      {"PISOVIA", {FieldType::Character, 2}},   {"PUERTVIA", {FieldType::Character, 2}},
      {"TELEFONO", {FieldType::Character, 10}}, {"CODIGPOS", {FieldType::Character, 5}},
      {"MUNIC", {FieldType::Character, 25}},    {"PROVI", {FieldType::Character, 20}},
      {"JURIDICA", {FieldType::Character, 1}},  {"TOMO", {FieldType::Character, 6}},
      {"FOLIO", {FieldType::Character, 6}},     {"HOJA", {FieldType::Character, 8}},
      {"ESTADO", {FieldType::Character, 2}},    {"CUENTA", {FieldType::Character, 2}},
      {"MEMORIA", {FieldType::Character, 2}},   {"CARACTER", {FieldType::Character, 2}},
  };
  // Comparing whole maps makes one check fail on an extra, missing, retyped or resized field.
  EXPECT_EQ(fields, expected);
}

TEST(TableStructures, SectionAndLabelTablesHaveKeyFieldsThenValues) {
  const auto& datos = store::datosFields();
  // Two key fields followed by 70 value columns, checked one by one in the loop below.
  ASSERT_EQ(datos.size(), 72u);
  EXPECT_EQ(datos[0].name, "EMPRESA");
  EXPECT_EQ(datos[0].length, 3);
  EXPECT_EQ(datos[1].name, "APARTADO");
  EXPECT_EQ(datos[1].length, 2);
  for (std::size_t i = 2; i < datos.size(); ++i) {
    EXPECT_EQ(datos[i].type, FieldType::Numeric) << i;
    EXPECT_EQ(datos[i].length, 13) << i;
    // 13 wide with 2 decimals is enough for the largest amount with its sign: -999999999.99 is 1 +
    // 9 + 1 + 2 = 13 characters.
    EXPECT_EQ(datos[i].decimals, 2) << i;
  }
  const auto carac = byName(store::caracFields());
  EXPECT_EQ(carac, (std::map<std::string, std::pair<FieldType, int>>{
                       {"EMPRESA", {FieldType::Numeric, 3}},
                       {"APARTADO", {FieldType::Character, 2}},
                       {"TEXTO", {FieldType::Character, 78}}}));
  const auto texto = byName(store::textoFields());
  EXPECT_EQ(texto,
            (std::map<std::string, std::pair<FieldType, int>>{
                {"CLAVE", {FieldType::Character, 2}}, {"TEXTO", {FieldType::Character, 78}}}));
}

TEST(TableStructures, ValueFieldHoldsTheLargestAmountsBothSigns) {
  ScratchFolder folder;
  platform::Table::create(folder.path() / "SOCDATOS.DBF", store::datosFields());
  {
    // The writer lives only inside this block, so the values below are read back through a second
    // open of the file.
    auto table = platform::Table::open(folder.path() / "SOCDATOS.DBF");
    table->appendBlank();
    // Field positions here are 1-based: 3 is the first value column after EMPRESA and APARTADO,
    // and 72 is the last.
    table->put(3, platform::Money::fromCents(platform::Money::kFieldMaxCents));
    table->put(72, platform::Money::fromCents(-platform::Money::kFieldMaxCents));
    table->unlockAll();
  }
  auto table = platform::Table::open(folder.path() / "SOCDATOS.DBF");
  table->go(1);
  // kFieldMaxCents is 99,999,999,999 cents, that is 999,999,999.99, the widest value that fits the
  // 13-character field.
  EXPECT_EQ(table->getMoney(3).cents(), 99'999'999'999);
  EXPECT_EQ(table->getMoney(72).cents(), -99'999'999'999);
}

TEST(TableStructures, SlotsAliasesAndIndexKeys) {
  const auto& infos = store::tableInfos();
  // The entries are expected in slot order, 1 to 4, and compared position by position. TEXTO has
  // no template because its table is shipped directly as a .DBF.
  ASSERT_EQ(infos.size(), 4u);
  struct Want {
    int slot;
    const char *alias, *table, *tmpl, *index, *key;
  } want[] = {
      {1, "TEXTO", "SOCTEXTO.DBF", "", "SOCTEXTO.NDX", "CLAVE"},
      {2, "EMPRE", "SOCEMPRE.DBF", "SOCEMPRE.RES", "SOCEMPRE.NDX", "NUMERO"},
      {3, "CARAC", "SOCCARAC.DBF", "SOCCARAC.RES", "SOCCARAC.NDX", "str(EMPRESA)+APARTADO"},
      {4, "DATOS", "SOCDATOS.DBF", "SOCDATOS.RES", "SOCDATOS.NDX", "str(EMPRESA)+APARTADO"},
  };
  for (std::size_t i = 0; i < infos.size(); ++i) {
    EXPECT_EQ(infos[i].slot, want[i].slot);
    EXPECT_EQ(infos[i].alias, want[i].alias);
    EXPECT_EQ(infos[i].table, want[i].table);
    EXPECT_EQ(infos[i].tmpl, want[i].tmpl);
    EXPECT_EQ(infos[i].index, want[i].index);
    EXPECT_EQ(infos[i].keyExpression, want[i].key);
  }
}

TEST(OpenTables, FirstRunMovesTheTemplatesAndBuildsFourIndexes) {
  ScratchFolder folder;
  store::testing::writeShippedFiles(folder.path());
  platform::WorkAreas areas;
  std::string failure;
  ASSERT_TRUE(store::openTables(areas, folder.path(), failure)) << failure;
  for (const char* name : {"SOCEMPRE", "SOCCARAC", "SOCDATOS"}) {
    // On a first run each .RES template is gone and a .DBF of the same name exists in its place.
    EXPECT_FALSE(fs::exists(folder.path() / (std::string(name) + ".RES"))) << name;
    EXPECT_TRUE(fs::exists(folder.path() / (std::string(name) + ".DBF"))) << name;
  }
  for (const char* name : {"SOCTEXTO", "SOCEMPRE", "SOCCARAC", "SOCDATOS"})
    EXPECT_TRUE(fs::exists(folder.path() / (std::string(name) + ".NDX"))) << name;
  // openTables leaves the company slot selected.
  EXPECT_EQ(areas.currentSlot(), store::kSlotEmpre);
  for (const auto& info : store::tableInfos()) {
    ASSERT_NE(areas.slot(info.slot), nullptr) << info.alias;
    EXPECT_TRUE(areas[info.alias].hasIndex()) << info.alias;
  }
  areas.select("TEXTO");
  // goTop follows the CLAVE index; every shipped label record has the key "I ".
  areas.current().goTop();
  EXPECT_EQ(areas.current().getText("CLAVE"), "I ");
}

TEST(OpenTables, ShippedTemplatesOpen) {
  ScratchFolder folder;
  for (const char* name : {"SOCEMPRE.RES", "SOCCARAC.RES", "SOCDATOS.RES", "SOCTEXTO.DBF"})
    fs::copy_file(fs::path(MX_DIST_DIR) / name, folder.path() / name);
  platform::WorkAreas areas;
  std::string failure;
  EXPECT_TRUE(store::openTables(areas, folder.path(), failure)) << failure;
}

TEST(OpenTables, SecondRunAttachesAnIndexInStepAndRebuildsOneOutOfStep) {
  ScratchFolder folder;
  store::testing::writeShippedFiles(folder.path());
  std::string failure;
  struct stat first {
  }, second{};
  {
    platform::WorkAreas areas;
    ASSERT_TRUE(store::openTables(areas, folder.path(), failure)) << failure;
  }
  // The inode of the index file is taken after the first start; the test treats a changed inode
  // after the second start as a rebuild.
  ASSERT_EQ(::stat((folder.path() / "SOCDATOS.NDX").c_str(), &first), 0);
  {
    platform::WorkAreas areas;
    ASSERT_TRUE(store::openTables(areas, folder.path(), failure)) << failure;
  }
  ASSERT_EQ(::stat((folder.path() / "SOCDATOS.NDX").c_str(), &second), 0);
  EXPECT_EQ(first.st_ino, second.st_ino) << "an index in step with its table was rebuilt";
  // A record added by a copy that did not keep this index: the next start rebuilds it.
  {
    // Appending with the plain table and no index attached leaves the index's stamped count one
    // behind the table.
    auto datos = platform::Table::open(folder.path() / "SOCDATOS.DBF");
    datos->appendBlank();
    datos->put("EMPRESA", 7.0);
    datos->put("APARTADO", "B ");
    datos->unlockAll();
  }
  platform::WorkAreas areas;
  ASSERT_TRUE(store::openTables(areas, folder.path(), failure)) << failure;
  // The seek finds the new record only if the third start noticed the mismatch and rebuilt the
  // index.
  EXPECT_TRUE(areas["DATOS"].seek(store::sectionKey(7, "B ")));
}

TEST(OpenTables, DamagedIndexIsRebuilt) {
  ScratchFolder folder;
  store::testing::writeShippedFiles(folder.path());
  // An index file holding plain text must be rebuilt, not reported as a failure.
  std::ofstream(folder.path() / "SOCTEXTO.NDX", std::ios::binary) << "not an index";
  platform::WorkAreas areas;
  std::string failure;
  ASSERT_TRUE(store::openTables(areas, folder.path(), failure)) << failure;
  EXPECT_TRUE(areas["TEXTO"].seek("I "));
}

TEST(OpenTables, MissingFilesFailWithAMessageNamingThem) {
  struct Case {
    const char* removed;
    const char* named;
  } cases[] = {{"SOCTEXTO.DBF", "SOCTEXTO.DBF"}, {"SOCCARAC.RES", "SOCCARAC.RES"}};
  for (const auto& c : cases) {
    ScratchFolder folder;
    store::testing::writeShippedFiles(folder.path());
    fs::remove(folder.path() / c.removed);
    platform::WorkAreas areas;
    std::string failure;
    EXPECT_FALSE(store::openTables(areas, folder.path(), failure)) << c.removed;
    EXPECT_NE(failure.find(c.named), std::string::npos) << failure;
    // After a failed open the text slot is empty again.
    EXPECT_EQ(areas.slot(store::kSlotTexto), nullptr) << "tables left open after " << c.removed;
  }
}

TEST(OpenTables, DamagedOrForeignTableFailsWithAMessage) {
  ScratchFolder folder;
  store::testing::writeShippedFiles(folder.path());
  // The sections template gets the label table's structure, and the company template is
  // overwritten with bytes that are not a table.
  platform::Table::create(folder.path() / "SOCDATOS.RES", store::caracFields());
  std::ofstream(folder.path() / "SOCEMPRE.RES", std::ios::binary) << "rubbish";
  platform::WorkAreas areas;
  std::string failure;
  EXPECT_FALSE(store::openTables(areas, folder.path(), failure));
  EXPECT_NE(failure.find("SOCEMPRE"), std::string::npos) << failure;

  // With a valid company table in place the same areas are opened again, and the failure must now
  // name the sections table with the wrong structure.
  fs::remove(folder.path() / "SOCEMPRE.DBF");
  platform::Table::create(folder.path() / "SOCEMPRE.DBF", store::empreFields());
  EXPECT_FALSE(store::openTables(areas, folder.path(), failure));
  EXPECT_NE(failure.find("SOCDATOS"), std::string::npos) << failure;
}
