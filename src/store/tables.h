// The four tables of the program: their record structures, the slots and aliases they are
// opened in, their index files and key expressions, and opening them all at start-up.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table.h"

namespace mx::store {

// Slots and aliases of the work areas.
inline constexpr int kSlotTexto = 1;
inline constexpr int kSlotEmpre = 2;
inline constexpr int kSlotCarac = 3;
inline constexpr int kSlotDatos = 4;

// Numeric value fields of a SOCDATOS record: slot k is field number k + 2.
inline constexpr int kValueSlots = 70;
inline constexpr int kFirstValueField = 3;
// Characters of a TEXTO field (SOCCARAC and SOCTEXTO).
inline constexpr int kTextWidth = 78;

struct TableInfo {
  int slot;
  std::string_view alias;
  std::string_view table;  // "SOCEMPRE.DBF"
  std::string_view tmpl;   // "SOCEMPRE.RES"; empty when the table ships as it is
  std::string_view index;  // "SOCEMPRE.NDX"
  std::string_view keyExpression;
  const std::vector<platform::FieldDef>& fields;
};

const std::vector<platform::FieldDef>& empreFields();
const std::vector<platform::FieldDef>& caracFields();
const std::vector<platform::FieldDef>& datosFields();
const std::vector<platform::FieldDef>& textoFields();

// The four tables in the order they are opened (TEXTO, EMPRE, CARAC, DATOS).
const std::vector<TableInfo>& tableInfos();

// Opens the four tables of `folder` in their slots. A missing table gets its template moved
// into place; an index file that describes its table is used as it is, a missing, unreadable
// or out-of-step one is built (once, when several copies start at the same moment). The
// folder is marked in use by this copy (in_use.h); while another copy holds it alone (an
// import is replacing the tables) nothing is opened. Leaves EMPRE current. On failure closes what
// it opened, puts a message for the screen (code page 850) in `failure` and returns false.
bool openTables(platform::WorkAreas& areas, const std::filesystem::path& folder,
                std::string& failure);

}  // namespace mx::store
