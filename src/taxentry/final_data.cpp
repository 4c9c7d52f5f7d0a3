/*
 * Runs screen 1.6, the final data of the tax return. layoutFor decides which optional lines
 * appear, and on which rows, from elements 18 and 19 of the first L5 record and the eighth
 * character of the first I3 text. drawLabels and addFields then follow that layout. The fields
 * edit a FinalData parsed from the first "BA" text, and saving turns it back into that fixed
 * 37-character text.
 */
#include "taxentry/final_data.h"

#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/table.h"
#include "shell/entry_screen.h"
#include "shell/fields.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/prompts.h"
#include "store/record_lock.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::taxentry {
using namespace platform::literals;

namespace {
constexpr int kIbanRow = 11;
constexpr int kLabelCol = 10, kFlagCol = 34;
constexpr int kGroupCols[5] = {39, 44, 49, 54, 59};

// Cut or blank-padded to the width.
std::string fit(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string part(const std::string& text, std::size_t from, std::size_t width) {
  // from is 1-based; a start past the end yields only blanks, e.g. part("AB", 3, 2) is two blanks.
  return fit(from - 1 < text.size() ? text.substr(from - 1, width) : std::string(), width);
}

// Which optional lines the screen has, and their rows (0 when absent), from the results of
// the computation and the declaration kind.
struct Layout {
  int cashRow = 0, waiverRow = 0, kindRow = 0;
  char kind = ' ';  // '1' complementary, '2' new declaration, ' ' none
};

Layout layoutFor(int company) {
  platform::WorkAreas& a = store::areas();
  const store::SectionValues l5 =
      store::readNumeric(*a.slot(store::kSlotDatos), company, "L5", 1).front();
  const std::string i3 = store::readText(*a.slot(store::kSlotCarac), company, "I3", 1).front();
  const platform::Money first = l5[18], second = l5[19];
  Layout layout;
  int row = kIbanRow;
  // Each present line takes the row two below the previous one. A positive first amount and a
  // negative second give cash on row 13, waiver on 15 and a kind line, if any, on 17. An absent
  // line takes no row.
  if (first > platform::Money() || second > platform::Money()) layout.cashRow = row += 2;
  if (first.negative() || second.negative()) layout.waiverRow = row += 2;
  // Only '1' and '2' add the line; any other character leaves kind blank.
  if (i3[7] == '1' || i3[7] == '2') {
    layout.kind = i3[7];
    layout.kindRow = row += 2;
  }
  return layout;
}

void drawLabels(const Layout& layout) {
  auto& con = platform::console();
  con.write(10, kFlagCol, "En Internet es para Domiciliación"_cp);
  con.write(kIbanRow, kLabelCol, "Código bancario IBAN  : ES"_cp);
  if (layout.cashRow) {
    con.write(layout.cashRow, kLabelCol, "Ingreso en Efectivo   :");
    con.write(layout.cashRow, 36, "En Internet pago con NRC");
  }
  if (layout.waiverRow) con.write(layout.waiverRow, kLabelCol, "Renuncia a Devolución :"_cp);
  if (layout.kindRow)
    con.write(layout.kindRow, kLabelCol,
              layout.kind == '1' ? "Decla. Complementaria :" : "Nueva Decla.RDL 19/2020");
}

void addFields(const Layout& layout, FinalData& data) {
  using shell::F_GET;
  using shell::Var;
  const auto help = [](std::string_view text) { return [text] { return shell::F_WHEN(1, text); }; };
  // The flag fields offer only a blank or '+' through F_MENU, bound to the part of data they edit.
  const auto flag = [](std::string& value) {
    return [&value] { return shell::F_MENU(value, " +"); };
  };
  F_GET(kIbanRow, 36, Var("MBANCO1", data.checkDigits), "##", help("IBAN"));
  // Groups 1 to 5 are MBANCO2 to MBANCO6, at columns 39 to 59, five apart.
  for (int g = 0; g < 5; ++g)
    F_GET(kIbanRow, kGroupCols[g], Var("MBANCO" + std::to_string(g + 2), data.groups[g]), "####",
          help("IBAN"));
  if (layout.cashRow)
    F_GET(layout.cashRow, kFlagCol, Var("MEFECTIVO", data.cash), "#",
          help("[+] Obligatorio si Cta.Banco en blanco"), flag(data.cash));
  if (layout.waiverRow)
    F_GET(layout.waiverRow, kFlagCol, Var("MRENUNCIA", data.waiver), "#",
          help("[+] Obligatorio si Cta.Banco en blanco"), flag(data.waiver));
  if (layout.kindRow)
    F_GET(layout.kindRow, kFlagCol, Var("MJUSTIFI", data.receipt), "#############",
          help("Nº de Justificante Anterior"_cp));
}

// Writes the section, or removes it when every part is blank.
void save(int company, const FinalData& data) {
  platform::WorkAreas& a = store::areas();
  platform::Table& carac = *a.slot(store::kSlotCarac);
  platform::console().write(23, 4, "GUARDANDO . . . ");
  const std::string text = data.toText();
  // A blank section is no section: its record is deleted.
  const bool blank = text.find_first_not_of(' ') == std::string::npos;
  store::writeText(carac, company, "BA", blank ? std::vector<std::string>{} : std::vector{text},
                   {.deleteSurplus = true});
  if (store::settings().text("MMEMDOS").starts_with('-')) a.flushAll();
}
}  // namespace

FinalData FinalData::fromText(const std::string& text) {
  FinalData d;
  d.checkDigits = part(text, 1, 2);
  // Offsets as toText writes them: check digits 1-2, the five groups 3 to 22, receipt 23-35, cash
  // 36, waiver 37.
  for (int g = 0; g < 5; ++g) d.groups[g] = part(text, 3 + 4 * g, 4);
  d.receipt = part(text, 23, 13);
  d.cash = part(text, 36, 1);
  d.waiver = part(text, 37, 1);
  return d;
}

std::string FinalData::toText() const {
  std::string text = fit(checkDigits, 2);
  for (const std::string& g : groups) text += fit(g, 4);
  // Always 37 characters, because each part is fitted to its width.
  return text + fit(receipt, 13) + fit(cash, 1) + fit(waiver, 1);
}

bool F_PREPABAN() {
  auto& con = platform::console();
  const int company = store::runState().MNUMERO;
  // The company line stays; the rest of the screen is the empty main screen.
  con.fill(2, 0, 24, 79, ' ');
  const platform::SavedRect companyLine = con.save(1, 0, 1, 79);
  con.restore(store::runState().MPANTAMENU);
  con.restore(companyLine);
  shell::F_CENTRA(3, 1, 78, " 1.6.- ACABAR I.SOCIEDADES : DATOS FINALES ");

  const Layout layout = layoutFor(company);
  drawLabels(layout);
  const std::vector<std::string> stored =
      store::readText(*store::areas().slot(store::kSlotCarac), company, "BA", 1);
  FinalData data = FinalData::fromText(stored.front());

  shell::EntryScreen screen;
  screen.groups = {[&] { addFields(layout, data); }};
  screen.save = [&] { save(company, data); };
  // The result is not looked at, so abandoning also returns true.
  shell::runEntryScreen(screen);
  return true;
}

}  // namespace mx::taxentry
