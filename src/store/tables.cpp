/*
 * Describes the four tables (fields, file names, templates, index files and key expressions) and
 * opens them at start-up. openTables walks tableInfos in order. For each table it moves a missing
 * table's template into place, opens the table in its slot, checks its fields, opens its index,
 * and for EMPRE marks the folder in use. Any failure closes every area and fills failure, and a
 * TableError is also logged. The field lists are function-local statics, so the references held by
 * TableInfo stay valid.
 */
#include "store/tables.h"

#include <system_error>

#include "platform/cp850.h"
#include "platform/files.h"
#include "store/in_use.h"
#include "store/table_message.h"

namespace mx::store {

namespace fs = std::filesystem;
using platform::FieldDef;
using platform::FieldType;
using platform::TableError;
using namespace platform::literals;

namespace {

FieldDef text(std::string name, int length) {
  return {std::move(name), FieldType::Character, length, 0};
}
FieldDef number(std::string name, int length, int decimals = 0) {
  return {std::move(name), FieldType::Numeric, length, decimals};
}
FieldDef date(std::string name) {
  return {std::move(name), FieldType::Date, 8, 0};
}

// Moves the template of a missing table into place.
bool placeTable(const fs::path& folder, const TableInfo& info, std::string& failure) {
  // Existence is tested ignoring case.
  if (platform::existsNoCase(folder / info.table)) return true;
  const fs::path tmpl = platform::findNoCase(folder, info.tmpl);
  // An empty tmpl means the table ships as it is, so the only message is that it is missing.
  if (info.tmpl.empty() || !fs::exists(tmpl)) {
    // Short enough for the message line with its "¡ ... ! Pulse una tecla" around it.
    failure = std::string("No se encuentra "_cp) + std::string(info.table);
    // For example: "No se encuentra SOCEMPRE.DBF ni SOCEMPRE.RES".
    if (!info.tmpl.empty()) failure += std::string(" ni "_cp) + std::string(info.tmpl);
    return false;
  }
  std::error_code ec;
  // The error_code overload keeps a failed rename from throwing; the result is checked below.
  fs::rename(tmpl, folder / info.table, ec);
  // Another copy of the program starting at the same moment may have moved it first.
  if (ec && !platform::existsNoCase(folder / info.table)) {
    failure = std::string("No se puede renombrar "_cp) + std::string(info.tmpl) + " a " +
              std::string(info.table);
    return false;
  }
  return true;
}

// A table whose fields are not those the program reads (a foreign or damaged file).
bool structureMatches(const platform::Table& table, const TableInfo& info) {
  const auto& have = table.fields();
  // For DATOS, only the types of the leading fields are checked by position, plus the names of the
  // first two. Extra trailing fields are accepted.
  if (info.slot == kSlotDatos) {
    if (have.size() < info.fields.size()) return false;
    for (std::size_t i = 0; i < info.fields.size(); ++i)
      if (have[i].type != info.fields[i].type) return false;
    // fieldNumber is 1-based, and 0 means the field is absent.
    return table.fieldNumber("EMPRESA") == 1 && table.fieldNumber("APARTADO") == 2;
  }
  for (const FieldDef& want : info.fields) {
    const int n = table.fieldNumber(want.name);
    // n == 0 is tested first, so have[n - 1] is never read with n at 0.
    if (n == 0 || have[n - 1].type != want.type) return false;
  }
  return true;
}

void openIndex(platform::Table& table, const fs::path& folder, const TableInfo& info) {
  table.openIndex(platform::findNoCase(folder, info.index), info.keyExpression);
}

}  // namespace

const std::vector<FieldDef>& empreFields() {
  // 28 fields, in record order.
  static const std::vector<FieldDef> fields = {
      number("NUMERO", 3),  text("NOMBRE", 35),  text("NIF", 10),     text("DELEG", 20),
      text("ADMIN", 20),    text("CODIGADM", 5), date("PERINI"),      date("PERFIN"),
      text("PERIODO", 1),   text("CNAE", 4),     text("CODIGVIA", 2), text("NOMBRVIA", 30),
      text("NUMERVIA", 3),  text("ESCALVIA", 2), text("PISOVIA", 2),  text("PUERTVIA", 2),
      text("TELEFONO", 10), text("CODIGPOS", 5), text("MUNIC", 25),   text("PROVI", 20),
      text("JURIDICA", 1),  text("TOMO", 6),     text("FOLIO", 6),    text("HOJA", 8),
      text("ESTADO", 2),    text("CUENTA", 2),   text("MEMORIA", 2),  text("CARACTER", 2),
  };
  return fields;
}

const std::vector<FieldDef>& caracFields() {
  static const std::vector<FieldDef> fields = {number("EMPRESA", 3), text("APARTADO", 2),
                                               text("TEXTO", kTextWidth)};
  return fields;
}

const std::vector<FieldDef>& datosFields() {
  static const std::vector<FieldDef> fields = [] {
    std::vector<FieldDef> f = {number("EMPRESA", 3), text("APARTADO", 2)};
    for (int k = 1; k <= kValueSlots; ++k)
      f.push_back(number((k < 10 ? "V0" : "V") + std::to_string(k), 13, 2));
    return f;
  }();
  return fields;
}

const std::vector<FieldDef>& textoFields() {
  static const std::vector<FieldDef> fields = {text("CLAVE", 2), text("TEXTO", kTextWidth)};
  return fields;
}

const std::vector<TableInfo>& tableInfos() {
  // Opened in this order. EMPRE is opened before CARAC and DATOS, so a refused in-use mark stops
  // the run before those two are opened.
  static const std::vector<TableInfo> infos = {
      {kSlotTexto, "TEXTO", "SOCTEXTO.DBF", "", "SOCTEXTO.NDX", "CLAVE", textoFields()},
      {kSlotEmpre, "EMPRE", "SOCEMPRE.DBF", "SOCEMPRE.RES", "SOCEMPRE.NDX", "NUMERO",
       empreFields()},
      {kSlotCarac, "CARAC", "SOCCARAC.DBF", "SOCCARAC.RES", "SOCCARAC.NDX", "str(EMPRESA)+APARTADO",
       caracFields()},
      {kSlotDatos, "DATOS", "SOCDATOS.DBF", "SOCDATOS.RES", "SOCDATOS.NDX", "str(EMPRESA)+APARTADO",
       datosFields()},
  };
  return infos;
}

bool openTables(platform::WorkAreas& areas, const fs::path& folder, std::string& failure) {
  for (const TableInfo& info : tableInfos()) {
    try {
      if (!placeTable(folder, info, failure)) {
        // closeAll also closes the tables opened in earlier iterations.
        areas.closeAll();
        return false;
      }
      platform::Table& table =
          areas.open(info.slot, platform::findNoCase(folder, info.table), std::string(info.alias));
      if (!structureMatches(table, info)) {
        areas.closeAll();
        failure = std::string("El fichero "_cp) + std::string(info.table) +
                  std::string(" no tiene la estructura esperada"_cp);
        return false;
      }
      openIndex(table, folder, info);
      // Only EMPRE marks the folder in use, and only after its index is open.
      if (info.slot == kSlotEmpre && !markInUse(table)) {
        areas.closeAll();
        failure = std::string("Otra copia está traspasando los datos de 2018"_cp);
        return false;
      }
    } catch (const TableError& e) {
      areas.closeAll();
      logTableError(e);
      failure = tableErrorMessage(e);
      return false;
    } catch (const std::exception&) {
      // Other exceptions are not logged and get a generic message naming the table.
      areas.closeAll();
      failure = std::string("No se puede abrir el fichero "_cp) + std::string(info.table);
      return false;
    }
  }
  // Reached only when all four tables opened, and leaves EMPRE current.
  areas.select(kSlotEmpre);
  return true;
}

}  // namespace mx::store
