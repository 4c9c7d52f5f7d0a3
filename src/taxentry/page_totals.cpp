/*
 * Describes the balance-sheet pages (seven) and profit-and-loss pages (six) as tables. Each table
 * gives the screen row of each amount slot and the subtotal rows with the slot ranges they add up.
 * After a slot changes, F_BALA1 and F_PERD1 read a page's table and return the totals to redraw.
 * F_DISTR1 and carryResultOfYear compute the distribution balance into element 11.
 * carryResultOfYear also carries the year's result into the liabilities and distribution arrays of
 * both working-set columns.
 */
#include "taxentry/page_totals.h"

#include <stdexcept>

namespace mx::taxentry {

using platform::Money;
using store::sumSlots;

namespace {

// Rows of consecutive slots starting at `firstRow`.
std::vector<FieldRow> run(int firstRow, int firstSlot, int lastSlot) {
  std::vector<FieldRow> rows;
  // For example, run(13, 5, 6) gives slot 5 on row 13 and slot 6 on row 14.
  for (int s = firstSlot; s <= lastSlot; ++s) rows.push_back({firstRow + s - firstSlot, s});
  return rows;
}

std::vector<FieldRow> join(std::initializer_list<std::vector<FieldRow>> parts) {
  std::vector<FieldRow> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A subtotal triggered by its own range.
SubtotalRow own(int row, int from, int to) {
  // own repeats the summed range as its trigger. always leaves the trigger to its defaults, and
  // subtotals draws it whenever triggerFrom is 0.
  return {row, from, to, from, to};
}
SubtotalRow always(int row, int from, int to) {
  return {row, from, to};
}

const AmountPage kBalance[7] = {
    {join({run(8, 1, 4), run(13, 5, 6), run(16, 7, 8)}),
     {always(6, 1, 10), own(7, 1, 2), own(12, 5, 6), own(15, 7, 8)}},
    {join({run(7, 9, 10), run(11, 11, 11), run(14, 12, 15)}),
     {always(6, 1, 10), always(10, 11, 21), own(12, 12, 15), own(13, 12, 13)}},
    {join({run(8, 16, 17), run(11, 18, 21)}), {always(6, 11, 21), own(7, 16, 17), own(10, 18, 19)}},
    {join({run(9, 1, 3), run(13, 4, 6)}),
     {always(6, 1, 13), own(7, 1, 11), own(8, 1, 2), own(12, 4, 6)}},
    {join({run(8, 7, 9), {{11, 10, false}}, run(12, 11, 13)}), {always(6, 1, 13), own(7, 1, 11)}},
    {join({run(7, 14, 14), run(9, 15, 22)}), {always(6, 14, 22), own(8, 15, 17)}},
    {join({run(7, 23, 23), run(9, 24, 27), run(14, 28, 32)}),
     {always(6, 23, 32), own(8, 24, 26), own(13, 28, 30)}},
};

const AmountPage kProfit[6] = {
    {join({run(6, 1, 3), run(10, 4, 9), run(18, 10, 12)}),
     {own(9, 4, 9), own(16, 10, 12), own(17, 10, 11)}},
    {run(8, 13, 23), {own(7, 13, 19)}},
    {join({run(9, 24, 25), run(12, 26, 28)}),
     {own(7, 24, 27), own(8, 24, 25), own(11, 26, 27), always(15, 1, 28)}},
    {join({run(9, 29, 30), run(12, 31, 33), run(16, 34, 38)}),
     {own(7, 29, 33), own(8, 29, 30), own(11, 31, 32), own(15, 34, 36)}},
    {join({run(9, 39, 42), run(14, 43, 46)}), {own(7, 39, 46), own(8, 39, 42), own(13, 43, 46)}},
    {join({run(8, 47, 49), run(13, 50, 50)}),
     {own(7, 47, 49), {11, 29, 49, 47, 49}, {12, 1, 49, 47, 49}}},
};

std::vector<DrawnTotal> subtotals(const AmountPage& page, int slot, std::span<const Money> copy) {
  std::vector<DrawnTotal> out;
  for (const auto& s : page.subtotals) {
    // Slot 0 redraws every subtotal. For example, slot 6 on balance page 1 draws rows 6 and 12,
    // but not row 7 (slots 1 to 2).
    bool drawn = slot == 0 || s.triggerFrom == 0 || (slot >= s.triggerFrom && slot <= s.triggerTo);
    if (drawn) out.push_back({s.row, sumSlots(copy, s.from, s.to)});
  }
  return out;
}

}  // namespace

const AmountPage& balancePage(int page) {
  if (page < 1 || page > 7) throw std::out_of_range("balance page");
  return kBalance[page - 1];
}

const AmountPage& profitPage(int page) {
  if (page < 1 || page > 6) throw std::out_of_range("profit and loss page");
  return kProfit[page - 1];
}

std::vector<DrawnTotal> F_BALA1(int page, int slot, std::span<const Money> copy, Money base) {
  auto out = subtotals(balancePage(page), slot, copy);
  const Money total = sumSlots(copy, 1, static_cast<int>(copy.size()));
  out.push_back({19, total});
  // Row 19 adds every slot of the page. Pages 1 to 3 add that total to the base and later pages
  // subtract it: base 100 with total 30 gives 130 on page 2 and 70 on page 5.
  out.push_back({21, page <= 3 ? base + total : base - total});
  return out;
}

std::vector<DrawnTotal> F_PERD1(int page, int slot, std::span<const Money> copy) {
  auto out = subtotals(profitPage(page), slot, copy);
  out.push_back({21, sumSlots(copy, 1, 50)});
  return out;
}

std::vector<DrawnTotal> F_DISTR1(std::span<Money> copy) {
  const Money base = sumSlots(copy, 1, 3);
  const Money applications = sumSlots(copy, 4, 11);
  // The balance is written back into the copy. For example, slots 1 to 3 summing 500 and slots 4
  // to 11 summing 320 store 180 in copy[11], drawn on row 20, with 500 on row 21.
  copy[11] = base - applications;
  return {{10, base}, {20, copy[11]}, {21, applications + copy[11]}};
}

void carryResultOfYear(store::WorkingSet& ws) {
  auto carry = [](const auto& resu, auto& pasi, auto& dist) {
    const Money result = sumSlots(resu, 1, 50);
    // The result goes to pasi[9] and dist[0] before dist[11] is recomputed, using the same rule as
    // F_DISTR1.
    pasi[9] = result;
    dist[0] = result;
    dist[11] = sumSlots(dist, 1, 3) - sumSlots(dist, 4, 11);
  };
  carry(ws.A_RESU1, ws.A_PASI1, ws.A_DIST1);
  carry(ws.A_RESU2, ws.A_PASI2, ws.A_DIST2);
}

}  // namespace mx::taxentry
