/*
 * Runs identification page 3 on the company's "I3" records in the CARAC table. The loaded
 * Characteristics back a four-group entry screen: regime and options, staff figures, signing date
 * with the environmental-report flag, and the explanatory text lines. The regime field works
 * through a RegimeEntry built from those values, and its table window is closed before the staff
 * group and again after the screen. Saving derives the regime variables into the working set,
 * rewrites the records, resets the company's state fields and flushes.
 */
#include "taxentry/characteristics_page.h"

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/entry_screen.h"
#include "shell/fields.h"
#include "shell/form.h"
#include "shell/state.h"
#include "shell/titulo.h"
#include "store/company_state.h"
#include "store/record_lock.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxentry/regime_fields.h"

namespace mx::taxentry {
using namespace platform::literals;
using shell::F_GET;
using shell::F_WHEN;
using shell::Var;

namespace {

constexpr std::string_view kCode = "I3";

// After each skip, this decides whether the table is still on this company's "I3" records: not at
// end of file and still on the same key.
bool onSection(const platform::Table& carac, const std::string& key) {
  return !carac.eof() && carac.currentKey() == key;
}

bool blank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// The regime variables as the loader derives them from a first "I3" record.
class FirstRecordOnly : public store::SectionSource {
 public:
  explicit FirstRecordOnly(std::string record) : record_(std::move(record)) {}
  std::vector<store::SectionValues> numeric(std::string_view) override { return {}; }
  std::vector<std::string> text(std::string_view code) override {
    if (code == kCode) return {record_};
    return {};
  }

 private:
  std::string record_;
};

void updateRegimeVariables(const Characteristics& values) {
  // The derivation runs on a scratch working set, and only the regime fields are copied out, so
  // the real working set's amounts stay as they are.
  store::WorkingSet derived;
  FirstRecordOnly source(firstRecord(values));
  store::loadWorkingSet(derived, source);
  store::WorkingSet& ws = store::workingSet();
  ws.M_REGTRIBU = derived.M_REGTRIBU;
  ws.M_REGCONJU = derived.M_REGCONJU;
  ws.M_REGGRUPO = derived.M_REGGRUPO;
  // Element 15 set to "+" sets M_REGFUSIO; any other value leaves it blank.
  ws.M_REGFUSIO = values.AREGIM[14] == "+" ? "+" : " ";
  ws.M_REDUDIME = derived.M_REDUDIME;
  ws.M_TIPOTRAN = values.M_TIPOTRAN;
  ws.M_TIPOCOOP = values.M_TIPOCOOP;
}

// The text is kept as a view, so it must outlive the screen. Callers pass literals or the static
// texts of staffGroup.
shell::Condition help(int kind, std::string_view text) {
  return [kind, text] { return F_WHEN(kind, text); };
}

// The regime's text on row 6 and, for a transparent entity, the text of its kind.
void showRegime(const Characteristics& c) {
  auto& con = platform::console();
  const char code = c.AREGIM[0][0];
  con.write(6, 26, store::A_REGIM[code - '0']);
  const char kind = c.M_TIPOTRAN.empty() ? ' ' : c.M_TIPOTRAN[0];
  // The kind's text is shown only for regime 3 and kinds 1 to 6; kind k uses A_TRANS index k - 1.
  if (code == '3' && kind >= '1' && kind <= '6') con.write(6, 47, store::A_TRANS[kind - '1']);
}

// An option field: element `element` of AREGIM at a position, its check kind and help text.
void option(Characteristics& c, int row, int col, int element, std::string_view kind,
            std::string_view text) {
  // Element is 1-based in the field name and checked at index element - 1. The kind string selects
  // the check F_REGIM applies.
  F_GET(row, col, Var::element("AREGIM", c.AREGIM, element), "#", help(1, text),
        [&c, element, kind] { return F_REGIM(kind, c.AREGIM[element - 1]); });
}

void regimeGroup(RegimeEntry& entry) {
  Characteristics& c = entry.values;
  const std::string_view yes = "[+] Sí"_cp;
  const std::string_view required = "[+] Sí. Obligatorio para entrar datos"_cp;
  F_GET(
      6, 24, Var::element("AREGIM", c.AREGIM, 1), "#", [&entry] { return F_WHEREGIM(entry); },
      [&entry] { return F_VALREGIM(entry); });
  option(c, 7, 24, 7, "1", yes);
  option(c, 8, 24, 16, "1", yes);
  option(c, 9, 24, 4, "1", "[+]  Sí."_cp);
  option(c, 10, 24, 22, "3", "[1] art.29.1 LIS /[2] Disp.Trans. 22 LIS");
  option(c, 11, 24, 6, "1", yes);
  option(c, 12, 24, 3, "1", required);
  option(c, 13, 24, 8, "3", "[1] Complementaria /[2] Nueva decla. art. 12.2 RDLey 19/2020");
  // Elements 9 to 15 fill column 50 from row 7 to row 13.
  for (int element = 9; element <= 15; ++element) option(c, element - 2, 50, element, "1", yes);
  option(c, 7, 76, 2, "1", required);
  option(c, 8, 76, 5, "1", yes);
  option(c, 9, 76, 17, "1", yes);
  option(c, 10, 76, 18, "1", yes);
  option(c, 11, 76, 20, "1", yes);
  option(c, 12, 76, 21, "1", yes);
  option(c, 13, 76, 23, "1", yes);
}

void staffGroup(Characteristics& c) {
  // Column i shows staff element staff2018[i] on row 16 and staff2019[i] on row 17.
  static const std::array<int, 7> columns = {10, 17, 24, 35, 42, 49, 56};
  static const std::array<int, 7> staff2018 = {2, 4, 5, 6, 7, 8, 9};
  static const std::array<int, 7> staff2019 = {1, 3, 10, 11, 12, 13, 14};
  static const std::array<std::string_view, 7> helps = {
      "Plantilla media personal FIJO",
      "Plantilla media personal NO FIJO",
      "Plantilla media personal DISCAPACITADO",
      "Plantilla HOMBRES final ejercicio FIJO",
      "Plantilla HOMBRES final ejercicio NO FIJO",
      "Plantilla MUJERES final ejercicio FIJO",
      "Plantilla MUJERES final ejercicio NO FIJO"};
  // Built once: the seven help texts prefixed with each year. Entries 0 to 6 serve row 16 and
  // entries 7 to 13 serve row 17.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    for (const char* year : {"2018: ", "2019: "})
      for (std::string_view h : helps) t.push_back(year + std::string(h));
    return t;
  }();
  for (int i = 0; i < 7; ++i)
    F_GET(16, columns[i], Var::element("APERSO", c.APERSO, staff2018[i]), "!!!!!!",
          help(1, texts[i]));
  for (int i = 0; i < 7; ++i)
    F_GET(17, columns[i], Var::element("APERSO", c.APERSO, staff2019[i]), "!!!!!!",
          help(1, texts[7 + i]));
}

}  // namespace

Characteristics loadCharacteristics(platform::Table& carac, int company) {
  Characteristics c;
  const std::string key = store::sectionKey(company, kCode);
  const bool found = carac.seek(key);
  // Without a record the empty one is read: blanks, and so the general regime.
  readFirstRecord(found ? carac.getText("TEXTO") : std::string(), c);
  // A stored date equal to the default also resets M_HOJASREG, like a missing record.
  if (!found || c.M_FECHAFIR == defaultSigningDate()) {
    c.M_HOJASREG = "8   ";
    c.M_FECHAFIR = defaultSigningDate();
  }
  if (!found) return c;
  // After the first record come the staff record and at most kTextLines text lines. Reading stops
  // when the key changes.
  carac.skip(1);
  if (!onSection(carac, key)) return c;
  readStaffRecord(carac.getText("TEXTO"), c);
  for (std::string& line : c.ANODAT) {
    carac.skip(1);
    if (!onSection(carac, key)) break;
    // A deleted record leaves its line as initialised. Text longer than 64 characters is cut to
    // kTextLineWidth.
    if (!carac.deleted()) line = carac.getText("TEXTO").substr(0, kTextLineWidth);
  }
  return c;
}

void saveCharacteristics(platform::Table& carac, int company, const Characteristics& values) {
  std::vector<std::string> records = {firstRecord(values), staffRecord(values)};
  for (const std::string& line : values.ANODAT)
    if (!blank(line)) records.push_back(textRecord(line));
  // deleteSurplus removes the records of lines blanked since the last save.
  store::writeText(carac, company, kCode, records, {.deleteSurplus = true});
}

bool F_DATOS3() {
  platform::WorkAreas& areas = store::areas();
  platform::Table& carac = areas["CARAC"];
  const int company = store::runState().MNUMERO;
  shell::shellState().MOPCION = " ";
  shell::F_TITULO(areas, "NO");

  Characteristics copies = loadCharacteristics(carac, company);
  showRegime(copies);
  RegimeEntry entry{copies};

  shell::EntryScreen screen;
  screen.groups = {
      [&entry] { regimeGroup(entry); },
      [&entry] {
        // An Esc in the regime field leaves its table window open.
        closeRegimeTable(entry);
        staffGroup(entry.values);
      },
      [&copies] {
        F_GET(16, 70, Var("M_FECHAFIR", copies.M_FECHAFIR), "",
              help(1, "Fecha de formulación en antefirma"_cp));
        // Element 19 is index 18 of AREGIM.
        F_GET(17, 77, Var::element("AREGIM", copies.AREGIM, 19), "#",
              help(1, "[+] Sí se acompaña Informe Medioambiental"_cp),
              [&copies] { return F_REGIM("1", copies.AREGIM[18]); });
      },
      [&copies] {
        // The text lines sit on rows 20 and 21.
        for (int line = 1; line <= kTextLines; ++line)
          F_GET(19 + line, 2, Var::element("ANODAT", copies.ANODAT, line), "@!",
                help(1, "Texto de la causa"));
      },
  };
  screen.save = [&] {
    // The regime variables are derived from the edited values before the records are written; then
    // the company's states are reset and the tables flushed.
    updateRegimeVariables(copies);
    saveCharacteristics(carac, company, copies);
    store::resetCompanyStates(store::areas()["EMPRE"], company, true);
    store::flushWhenAsked(store::areas());
  };
  const shell::ScreenResult result = shell::runEntryScreen(screen);
  // Closed again because the screen can end without reaching the staff group.
  closeRegimeTable(entry);
  return result.accepted;
}

}  // namespace mx::taxentry
