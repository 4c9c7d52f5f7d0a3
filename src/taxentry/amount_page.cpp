/*
 * Lays out the two-column amount pages. amountColumn maps year 1 or 2 to a screen column, and
 * drawTotals writes computed values in the title colour and then restores the normal colour.
 * runAmountPage turns each field group into one entry-screen group. In that group, every editable
 * row gets a field for each year, bound to that year's copy vector at the row's slot. Leaving a
 * field hands the year and slot to the caller's totals callback.
 */
#include "taxentry/amount_page.h"

#include <string>

#include "platform/console.h"
#include "shell/colors.h"
#include "shell/form.h"
#include "shell/picture.h"

namespace mx::taxentry {

int amountColumn(int year) {
  // Any year other than 1 gets the previous-year column, so year 0 or 3 also lands at 65.
  return year == 1 ? 49 : 65;
}

void drawTotals(const std::vector<DrawnTotal>& totals, int column, std::string_view picture) {
  shell::useTitleColor();
  for (const auto& t : totals)
    platform::console().write(t.row, column, shell::formatNumber(t.value, picture));
  shell::useNormalColor();
}

shell::ScreenResult runAmountPage(const std::vector<std::vector<FieldRow>>& groups,
                                  AmountCopies& copies,
                                  const std::function<void(int year, int line)>& totals) {
  shell::EntryScreen screen;
  screen.amounts = true;
  for (const auto& group : groups)
    screen.groups.push_back([&copies, &totals, group] {
      for (const FieldRow& f : group) {
        if (!f.editable) continue;
        for (int year = 1; year <= 2; ++year) {
          const std::string name = year == 1 ? "A_PROV1" : "A_PROV2";
          shell::F_GET(f.row, amountColumn(year),
                       shell::Var::element(name, copies.year(year), f.slot), kAmountPicture, {},
                       [&totals, year, slot = f.slot] {
                         totals(year, slot);
                         return true;
                       });
        }
      }
    });
  return shell::runEntryScreen(screen);
}

}  // namespace mx::taxentry
