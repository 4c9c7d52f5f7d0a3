/*
 * Runs identification page 1 on the company's record in the EMPRE table. Company number 999 starts
 * from blank copies; any other number reads its copies from the record at MREGISLIS. The
 * textFields table binds each record field to its copy member and width, and newCompany,
 * readCompany and writeCompany all go through it, so a field added there is blanked, read and
 * written alike. Saving creates the company when it is new, writes the record under a lock, resets
 * the company's states, flushes, and copies the name and period into run state. Keys blocked in
 * the NIF group are released by the next group and again after the screen.
 */
#include "taxentry/company_page.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/company_line.h"
#include "shell/entry_screen.h"
#include "shell/fields.h"
#include "shell/form.h"
#include "shell/nif.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "shell/titulo.h"
#include "store/company_state.h"
#include "store/record_lock.h"
#include "store/run_state.h"
#include "store/work_areas.h"
#include "taxentry/new_company.h"

namespace mx::taxentry {
using namespace platform::literals;
using shell::F_GET;
using shell::F_WHEN;
using shell::Var;
namespace key = platform::key;

namespace {

// The working copies of the company record's fields.
struct CompanyCopies {
  std::string MDELEG, MADMIN, MCODIGADM, MPERIODO, MCNAE, MDECLANIF, MNOMBRE, MCODIGVIA, MNOMBRVIA,
      MNUMERVIA, MESCALVIA, MPISOVIA, MPUERTVIA, MTELEFONO, MMUNIC, MPROVI, MCODIGPOS, MTOMO,
      MFOLIO, MHOJA, MJURIDICA;
  platform::Date MPERINI, MPERFIN;
};

struct TextField {
  const char* field;
  // A pointer to member lets one table drive blanking, reading and writing of every copy.
  std::string CompanyCopies::*copy;
  int width;
};

// Every text field of the company record the page edits, with its working copy.
const std::vector<TextField>& textFields() {
  static const std::vector<TextField> fields = {
      {"DELEG", &CompanyCopies::MDELEG, 20},       {"ADMIN", &CompanyCopies::MADMIN, 20},
      {"CODIGADM", &CompanyCopies::MCODIGADM, 5},  {"PERIODO", &CompanyCopies::MPERIODO, 1},
      {"CNAE", &CompanyCopies::MCNAE, 4},          {"NIF", &CompanyCopies::MDECLANIF, 10},
      {"NOMBRE", &CompanyCopies::MNOMBRE, 35},     {"CODIGVIA", &CompanyCopies::MCODIGVIA, 2},
      {"NOMBRVIA", &CompanyCopies::MNOMBRVIA, 30}, {"NUMERVIA", &CompanyCopies::MNUMERVIA, 3},
      {"ESCALVIA", &CompanyCopies::MESCALVIA, 2},  {"PISOVIA", &CompanyCopies::MPISOVIA, 2},
      {"PUERTVIA", &CompanyCopies::MPUERTVIA, 2},  {"TELEFONO", &CompanyCopies::MTELEFONO, 10},
      {"MUNIC", &CompanyCopies::MMUNIC, 25},       {"PROVI", &CompanyCopies::MPROVI, 20},
      {"CODIGPOS", &CompanyCopies::MCODIGPOS, 5},  {"TOMO", &CompanyCopies::MTOMO, 6},
      {"FOLIO", &CompanyCopies::MFOLIO, 6},        {"HOJA", &CompanyCopies::MHOJA, 8},
      {"JURIDICA", &CompanyCopies::MJURIDICA, 1},
  };
  return fields;
}

bool blank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// A new company: every copy blank, the calendar year 2019 as its period.
CompanyCopies newCompany() {
  CompanyCopies c;
  // The width serves only to blank a new company; read values come at the record's own width.
  for (const TextField& f : textFields()) c.*f.copy = std::string(f.width, ' ');
  c.MPERINI = platform::Date::fromYmd(2019, 1, 1);
  c.MPERFIN = platform::Date::fromYmd(2019, 12, 31);
  c.MPERIODO = "1";
  c.MJURIDICA = "+";
  return c;
}

CompanyCopies readCompany(platform::Table& empre) {
  CompanyCopies c;
  for (const TextField& f : textFields()) c.*f.copy = empre.getText(f.field);
  c.MPERINI = empre.getDate("PERINI");
  c.MPERFIN = empre.getDate("PERFIN");
  return c;
}

void writeCompany(platform::Table& empre, const CompanyCopies& c) {
  for (const TextField& f : textFields()) empre.put(f.field, c.*f.copy);
  empre.put("PERINI", c.MPERINI);
  empre.put("PERFIN", c.MPERFIN);
}

shell::Condition help(int kind, std::string_view text) {
  return [kind, text] { return F_WHEN(kind, text); };
}

// The tax period starts in the year the program serves and lasts less than 366 days.
bool validStart(const CompanyCopies& c) {
  // The start year must equal the year of MSOCPERINI in run state.
  return !c.MPERINI.empty() && c.MPERINI.year() == store::runState().MSOCPERINI.year();
}
bool validEnd(const CompanyCopies& c) {
  // The end may not come before the start, and the difference must be below 366, so the largest
  // accepted difference is 365.
  return !c.MPERFIN.empty() && c.MPERFIN >= c.MPERINI && c.MPERFIN - c.MPERINI < 366;
}

shell::EntryScreen pageScreen(CompanyCopies& c, bool isNew, std::vector<int>& blockedKeys) {
  shell::EntryScreen screen;
  // A new company starts in editing at once.
  screen.startEditing = isNew;
  screen.groups = {
      [&c] {
        F_GET(6, 24, Var("MDELEG", c.MDELEG), std::string(20, '!'), help(0, ""));
        F_GET(7, 24, Var("MADMIN", c.MADMIN), std::string(20, '!'), help(0, ""));
        F_GET(8, 24, Var("MCODIGADM", c.MCODIGADM), "99999", help(0, ""));
      },
      [&c] {
        F_GET(6, 69, Var("MPERINI", c.MPERINI), "", help(0, ""), [&c] { return validStart(c); });
        F_GET(7, 69, Var("MPERFIN", c.MPERFIN), "", help(0, ""), [&c] { return validEnd(c); });
        F_GET(8, 72, Var("MPERIODO", c.MPERIODO), "#",
              help(1, "1 : Año Natural / 2: No Natural / 3: <12 meses"_cp),
              [&c] { return shell::F_MENU(c.MPERIODO, "123"); });
        F_GET(9, 69, Var("MCNAE", c.MCNAE), "!!!!", help(0, ""));
      },
      [&c, &blockedKeys] {
        // With the NIF or the name still blank, PgDn and PgUp must not leave the group past
        // the check of a required field.
        if (shell::shellState().MPASA == "-" && (blank(c.MDECLANIF) || blank(c.MNOMBRE))) {
          for (const int k : {key::kPgDn, key::kPgUp}) {
            shell::installKey(k, shell::F_SETMENU);
            blockedKeys.push_back(k);
          }
        }
        F_GET(12, 2, Var("MDECLANIF", c.MDECLANIF), std::string(10, '!'),
              help(3, " . Cálculo Automático del N.I.F."_cp),
              [&c] { return !blank(c.MDECLANIF) && shell::F_NIF(c.MDECLANIF); });
        F_GET(12, 13, Var("MNOMBRE", c.MNOMBRE), std::string(35, '!'), help(3, ""),
              [&c] { return !blank(c.MNOMBRE); });
      },
      [&c, &blockedKeys] {
        // Reaching the address group releases PgDn and PgUp.
        for (const int k : blockedKeys) shell::removeKey(k);
        blockedKeys.clear();
        F_GET(15, 2, Var("MCODIGVIA", c.MCODIGVIA), "!!", help(1, "Código Vía"_cp));
        F_GET(15, 9, Var("MNOMBRVIA", c.MNOMBRVIA), std::string(30, '!'), help(1, "Nombre Vía"_cp));
        F_GET(15, 40, Var("MNUMERVIA", c.MNUMERVIA), "!!!", help(1, "Número Casa"_cp));
        F_GET(15, 48, Var("MESCALVIA", c.MESCALVIA), "!!", help(1, "Escalera"));
        F_GET(15, 54, Var("MPISOVIA", c.MPISOVIA), "!!", help(1, "Piso"));
        F_GET(15, 60, Var("MPUERTVIA", c.MPUERTVIA), "!!", help(1, "Puerta"));
        F_GET(15, 67, Var("MTELEFONO", c.MTELEFONO), std::string(10, '!'), help(1, "Teléfono"_cp));
      },
      [&c] {
        F_GET(18, 2, Var("MMUNIC", c.MMUNIC), std::string(25, '!'), help(1, "Municipio"));
        F_GET(18, 29, Var("MPROVI", c.MPROVI), std::string(20, '!'), help(1, "Provincia"));
        F_GET(18, 51, Var("MCODIGPOS", c.MCODIGPOS), "99999", help(1, "Código Postal"_cp));
      },
      [&c] {
        F_GET(21, 37, Var("MTOMO", c.MTOMO), "!!!!!!", help(1, "Tomo"));
        F_GET(21, 45, Var("MFOLIO", c.MFOLIO), "!!!!!!", help(1, "Folio"));
        F_GET(21, 53, Var("MHOJA", c.MHOJA), std::string(8, '!'), help(1, "Hoja"));
      },
  };
  return screen;
}

}  // namespace

bool F_DATOS1() {
  store::RunState& run = store::runState();
  platform::WorkAreas& areas = store::areas();
  platform::Table& empre = areas["EMPRE"];
  // Number 999 marks a company not yet created.
  const bool isNew = run.MNUMERO == 999;
  shell::shellState().MOPCION = " ";
  shell::F_TITULO(areas, "I ");

  CompanyCopies copies = newCompany();
  if (!isNew) {
    empre.go(static_cast<std::uint32_t>(run.MREGISLIS));
    copies = readCompany(empre);
  }

  std::vector<int> blockedKeys;
  // Starts true, so for an existing company only acceptance decides the result.
  bool created = true;
  shell::EntryScreen screen = pageScreen(copies, isNew, blockedKeys);
  screen.save = [&] {
    // When creation fails nothing is written, and F_DATOS1 returns false even though the screen
    // was accepted.
    if (isNew && !taxentry::createCompany()) {
      created = false;
      return;
    }
    // MREGISLIS is read after createCompany has returned.
    const auto recno = static_cast<std::uint32_t>(run.MREGISLIS);
    empre.go(recno);
    // The record is locked before writing and unlocked by its number after.
    store::RECLOCK(empre, 0);
    writeCompany(empre, copies);
    empre.unlockRecord(recno);
    store::resetCompanyStates(empre, run.MNUMERO, true);
    store::flushWhenAsked(areas);
    // Run state takes the new name and period before row 1 is redrawn.
    run.MNOMBRE = copies.MNOMBRE;
    run.MPERINI = copies.MPERINI;
    run.MPERFIN = copies.MPERFIN;
    shell::drawCompanyLine();
  };
  const shell::ScreenResult result = shell::runEntryScreen(screen);
  // Removes keys still blocked when the screen ends before reaching the address group.
  for (const int k : blockedKeys) shell::removeKey(k);
  return result.accepted && created;
}

}  // namespace mx::taxentry
