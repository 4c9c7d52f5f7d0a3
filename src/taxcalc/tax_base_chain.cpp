#include "taxcalc/tax_base_chain.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/colors.h"
#include "shell/computed_amount.h"
#include "shell/entry_screen.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/picture.h"
#include "shell/titulo.h"
#include "shell/warning.h"
#include "store/company_state.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace mx::taxcalc {
using namespace platform::literals;

namespace {

constexpr std::string_view kPicture = "99999,999.99";
constexpr std::string_view kPercentPicture = "999";
constexpr int kPositiveCol = 36;
constexpr int kNegativeCol = 49;
constexpr int kPercentCol = 44;
constexpr int kComputedCol = 66;
constexpr int kBlockRecords = 19;
constexpr std::string_view kAmountKeysHelp = "[+] Calculadora; [/] Conversor Euros";

ChainTotals gChain;

bool cooperative() {
  return store::workingSet().M_REGTRIBU == "4";
}

// What the screens read from the declaration in work; the negative bases pending (D5) only
// for the tax base screen, the one that uses them.
BaseContext chainContext(bool withPending) {
  const auto& ws = store::workingSet();
  const auto& rs = store::runState();
  BaseContext ctx;
  ctx.cooperative = cooperative();
  ctx.MPERINI = rs.MPERINI;
  ctx.MPERFIN = rs.MPERFIN;
  ctx.accountingResult = ws.A_DIST1[0];
  if (withPending)
    ctx.pendingOffsets = store::readNumeric(store::areas()["DATOS"], rs.MNUMERO, "D5", 1)[0][28];
  return ctx;
}

// The first N slots of the screen's section record (zeros when there is none).
template <std::size_t N>
std::array<Money, N> loadItems(std::string_view code) {
  const store::SectionValues values =
      store::readNumeric(store::areas()["DATOS"], store::runState().MNUMERO, code, 1)[0];
  std::array<Money, N> items{};
  std::copy_n(values.begin(), N, items.begin());
  return items;
}

// A screen's items into the first slots of its record (made when missing).
template <std::size_t N>
void writeItems(std::string_view code, const std::array<Money, N>& items) {
  store::writeSlots(store::areas()["DATOS"], store::runState().MNUMERO, code,
                    {{1, {items.begin(), items.end()}}});
}

// After every save: the declaration back to "not finished", the tables flushed when the
// settings ask for it.
void afterSave() {
  auto& areas = store::areas();
  store::resetCompanyStates(areas["EMPRE"], store::runState().MNUMERO, false);
  store::flushWhenAsked(areas);
}

// Where the label table stood after a block of the chain was drawn: on the block after it.
struct NextLabels {
  int block = 0;
  std::uint32_t recno = 0;
};
NextLabels gNextLabels;

// Block n (1-based) of the screens' labels, the family that starts at key "AJ". When the
// chain runs in order the table already stands on the block (each record read is a step
// through the index); otherwise the block is found from its key.
void drawLabels(int n) {
  auto& areas = store::areas();
  platform::Table& texts = areas["TEXTO"];
  if (n == 1) {
    shell::F_TITULO(areas, "AJ");
  } else if (gNextLabels.block == n && !texts.eof() && texts.recno() == gNextLabels.recno) {
    shell::F_TITULO(areas, "NO");
  } else {
    texts.seek("AJ");
    texts.skip((n - 1) * kBlockRecords - 1);
    shell::F_TITULO(areas, "NO");
  }
  gNextLabels = {n + 1, texts.eof() ? 0 : texts.recno()};
}

void drawComputed(int row, int col, Money value) {
  shell::drawComputed(row, col, value, kPicture);
}

// An entered amount that a recomputation changed, shown as the field shows it.
void drawField(int row, int col, Money value) {
  auto& con = platform::console();
  const auto saved = con.attr();
  con.setAttr(shell::otherFieldAttr());
  con.write(row, col, shell::formatNumber(value, kPicture));
  con.setAttr(saved);
}

// One entry field of a correction screen: the item and where it stands.
struct AdjustField {
  int row;
  int col;
  int item;
};

bool inRanges(int k, std::initializer_list<std::pair<int, int>> ranges) {
  for (const auto& [from, to] : ranges)
    if (k >= from && k <= to) return true;
  return false;
}

// The fields of A1..A5 in entry order: row by row, the increase before the decrease.
std::vector<AdjustField> adjustFields(int screen) {
  std::vector<AdjustField> fields;
  const auto pair = [&](int row, int k, bool positive, bool negative) {
    if (positive) fields.push_back({row, kPositiveCol, k});
    if (negative) fields.push_back({row, kNegativeCol, k + 20});
  };
  if (screen == 1) {
    pair(7, 2, true, true);
    pair(9, 3, true, true);
    for (int k = 4; k <= 14; ++k) pair(k + 6, k, true, true);
    return fields;
  }
  using Ranges = std::initializer_list<std::pair<int, int>>;
  struct Rows {
    Ranges positive, negative;
  };
  static const std::array<Rows, 4> rows{{
      {{{2, 7}, {9, 16}}, {{2, 8}, {13, 13}, {16, 16}}},
      {{{2, 8}, {11, 16}}, {{2, 16}}},
      {{{2, 16}}, {{2, 2}, {4, 16}}},
      {{{3, 10}}, {{2, 10}}},
  }};
  const Rows& r = rows[static_cast<std::size_t>(screen - 2)];
  for (int k = 2; k <= 16; ++k) pair(k + 4, k, inRanges(k, r.positive), inRanges(k, r.negative));
  return fields;
}

std::string itemName(std::string_view code, int n) {
  return std::string(code) + "[" + std::to_string(n) + "]";
}

// A message on the message line after the warning signal, then a key.
void tellAndWait(std::string_view text) {
  shell::warningSignal();
  shell::clearMessageLine();
  shell::writeMessage(std::string(text) + " Pulse una tecla . . .");
  platform::console().readKey();
  shell::clearMessageLine();
}

// One entry field of A6: the item, where it stands, the step its check recomputes from and
// the kind of company it is for ("" every company, "3" cooperatives, "4" the others).
struct BaseField {
  int row;
  int col;
  int item;
  int step;
  std::string_view kind;
};

constexpr std::array<BaseField, 19> kBaseFields{{
    {6, kPositiveCol, 15, 1, ""},   {6, kNegativeCol, 16, 2, ""},   {7, kPositiveCol, 18, 1, ""},
    {7, kNegativeCol, 20, 3, ""},   {8, kNegativeCol, 19, 4, "3"},  {11, kNegativeCol, 3, 5, ""},
    {12, kNegativeCol, 29, 5, ""},  {13, kNegativeCol, 41, 5, ""},  {14, kPositiveCol, 5, 6, ""},
    {15, kPercentCol, 6, 6, "4"},   {15, kNegativeCol, 17, 7, "4"}, {17, kPositiveCol, 7, 8, "4"},
    {17, kNegativeCol, 8, 8, "4"},  {18, kPositiveCol, 31, 8, "4"}, {18, kNegativeCol, 32, 8, "4"},
    {19, kPositiveCol, 43, 8, "4"}, {19, kNegativeCol, 44, 8, "4"}, {20, kPositiveCol, 47, 8, "4"},
    {20, kNegativeCol, 48, 8, "4"},
}};

// The computed values of A6 and the entered ones a recomputation may change.
void drawBase(const BaseItems& a, const ChainTotals& chain, bool coop) {
  drawComputed(5, kPositiveCol, chain.positive);
  drawComputed(5, kNegativeCol, chain.negative);
  drawComputed(5, kComputedCol, item(a, 1));
  drawComputed(7, kComputedCol, item(a, 28));
  if (coop) {
    drawComputed(8, kComputedCol, item(a, 27));
    drawField(8, kNegativeCol, item(a, 19));
  } else {
    drawField(15, kNegativeCol, item(a, 17));
  }
  drawComputed(9, kPositiveCol, chain.positive + item(a, 38));
  drawComputed(9, kNegativeCol, chain.negative + item(a, 39));
  drawComputed(10, kComputedCol, baseBeforeReserves(a));
  drawComputed(11, kComputedCol, item(a, 4));
  drawComputed(12, kComputedCol, item(a, 30));
  drawComputed(13, kComputedCol, item(a, 42));
  drawComputed(15, kComputedCol, item(a, 25));
  drawComputed(16, kComputedCol, baseAfterOffset(a));
  int row = 17;
  for (const auto& [addition, reduction] : {std::pair{9, 10}, {33, 34}, {45, 46}, {49, 50}})
    drawComputed(row++, kComputedCol, item(a, addition) - item(a, reduction));
  drawComputed(21, kComputedCol, item(a, 40));
}

template <std::size_t N>
bool allFit(const std::array<Money, N>& amounts) {
  return std::all_of(amounts.begin(), amounts.end(), [](Money m) { return m.fitsField(); });
}

// Runs the screen cycle until it is abandoned, or accepted with everything it saves storable:
// a total beyond what a field holds is reported and the screen is shown again.
bool acceptStorable(const shell::EntryScreen& entry, const std::function<bool()>& storable) {
  for (;;) {
    if (!shell::runEntryScreen(entry).accepted) return false;
    if (storable()) return true;
    tellAndWait("¡ UN TOTAL NO CABE EN SU CAMPO !"_cp);
  }
}

void raiseFlags(const BaseItems& items) {
  auto& ws = store::workingSet();
  const BaseFlags flags = baseFlags(items);
  if (flags.regdedu1) ws.M_REGDEDU[0] = "+";
  if (flags.regdedu7) ws.M_REGDEDU[6] = "+";
}

}  // namespace

ChainTotals& adjustChain() {
  return gChain;
}

bool F_WHEAJU1(std::string_view kind) {
  if (kind == "3") return cooperative();
  if (kind == "4") return !cooperative();
  return true;
}

bool F_AJUST1(std::string_view screen) {
  if (screen.size() != 1 || screen[0] < '1' || screen[0] > '5') return false;
  const int n = screen[0] - '0';
  const std::string code = "A" + std::string(screen);
  const BaseContext ctx = chainContext(false);
  ChainTotals& chain = adjustChain();
  AdjustItems items = loadItems<40>(code);
  openAdjustScreen(n, items, chain, ctx);

  drawLabels(n);
  if (n > 1) {
    drawComputed(5, kPositiveCol, chain.positive);
    drawComputed(5, kNegativeCol, chain.negative);
  }
  drawComputed(5, kComputedCol, item(items, 1));
  const shell::Condition totals = [&] {
    F_AJUST_1(n, items);
    if (n == 1) drawComputed(8, kComputedCol, item(items, 1) + item(items, 2) - item(items, 22));
    drawComputed(21, kPositiveCol, chain.positive + item(items, 38));
    drawComputed(21, kNegativeCol, chain.negative + item(items, 39));
    drawComputed(21, kComputedCol, item(items, 40));
    return true;
  };
  totals();

  shell::EntryScreen entry;
  entry.amounts = true;
  entry.groups.push_back([&] {
    for (const AdjustField& f : adjustFields(n))
      shell::F_GET(f.row, f.col, shell::Var(itemName(code, f.item), item(items, f.item)), kPicture,
                   {}, totals);
  });
  // A blank answer saves the screen even when it was not revised: the chain must end with
  // every record describing the same computation.
  if (!acceptStorable(entry, [&] { return allFit(items); })) return false;
  writeItems(code, items);
  afterSave();
  confirmAdjustScreen(n, items, chain, ctx);
  return true;
}

bool F_AJUST2() {
  const BaseContext ctx = chainContext(true);
  const ChainTotals& chain = adjustChain();
  drawLabels(6);
  std::string problem;
  const std::optional<BaseRules> rules = baseRules(ctx, &problem);
  if (!rules) {
    tellAndWait(problem);
    return false;
  }
  BaseItems items = loadItems<50>("A6");
  openBaseScreen(items, chain, ctx, *rules);
  drawBase(items, chain, ctx.cooperative);

  bool percentRefused = false;
  const auto check = [&](const BaseField& f) -> bool {
    if (f.item == 6) {
      const Money p = item(items, 6);
      if (p <= Money() || p > 100_eur) {
        shell::warningSignal();
        shell::clearMessageLine();
        shell::writeMessage("¡ EL PORCENTAJE DE COMPENSACION VA DE 1 A 100 !"_cp);
        percentRefused = true;
        return false;
      }
      if (percentRefused) {
        shell::clearMessageLine();
        shell::writeMessage(kAmountKeysHelp);
        percentRefused = false;
      }
    }
    const bool accepted = F_AJUST_2(f.step, items, *rules);
    drawBase(items, chain, ctx.cooperative);
    return accepted;
  };

  shell::EntryScreen entry;
  entry.amounts = true;
  entry.groups.push_back([&] {
    for (const BaseField& f : kBaseFields) {
      shell::Condition when;
      if (!f.kind.empty()) when = [kind = f.kind] { return F_WHEAJU1(kind); };
      shell::F_GET(f.row, f.col, shell::Var(itemName("A6", f.item), item(items, f.item)),
                   f.item == 6 ? kPercentPicture : kPicture, when,
                   [&check, &f] { return check(f); });
    }
  });
  const auto storable = [&] {
    return allFit(items) && (!ctx.cooperative || allFit(cooperativeSlots(chain, items)));
  };
  if (!acceptStorable(entry, storable)) return false;

  writeItems("A6", items);
  raiseFlags(items);
  if (ctx.cooperative) {
    const std::array<Money, 5> slots = cooperativeSlots(chain, items);
    store::writeSlots(store::areas()["DATOS"], store::runState().MNUMERO, "CO",
                      {{23, {slots.begin(), slots.end()}}});
  }
  afterSave();
  return true;
}

bool F_SOCAJUST() {
  adjustChain() = {};
  for (const std::string_view screen : {"1", "2", "3", "4", "5"})
    if (!F_AJUST1(screen)) return false;
  return F_AJUST2();
}

}  // namespace mx::taxcalc
