// The partner list of a transparent entity on the list editor: each partner's amount from the
// partners' base, the unidentified partners' totals line, the percentage check, and the
// percentages by kind of partner written into the working set with the list.
#include <vector>

#include "platform/console.h"
#include "shell/colors.h"
#include "shell/picture.h"
#include "shell/warning.h"
#include "store/working_set.h"
#include "taxentry/list_run.h"
#include "taxentry/partner_shares.h"

namespace mx::taxentry {

using platform::console;
using platform::Money;

namespace {

// Sub-fields of a T1 entry.
constexpr std::size_t kAmount = 3, kPercent = 4, kResidence = 6;
constexpr int kAmountCol = 57, kPercentCol = 70, kTotalsRow = 19;
constexpr std::string_view kAmountPicture = "99999,999.99";
constexpr std::string_view kPercentPicture = "999.9999";

Money base() {
  return store::workingSet().M_BASETRAN;
}

std::vector<Partner> partners(const ListRun& run) {
  std::vector<Partner> out;
  for (const ListEntry& e : run.entries)
    if (!blankEntry(run.layout, e))
      out.push_back({e.number[kPercent], e.text[kResidence].empty() ? ' ' : e.text[kResidence][0]});
  return out;
}

}  // namespace

void loadPartners(ListRun& run) {
  for (ListEntry& e : run.entries)
    e.number[kAmount] = partnerAmount(base(), e.number[kPercent]).decimal();
}

void drawPartnerTotals(const ListRun& run) {
  const std::vector<Partner> list = partners(run);
  const Unidentified u = unidentifiedPartners(base(), list);
  shell::useTitleColor();
  console().write(kTotalsRow, 24, "SOCIOS NO IDENTIFICADOS");
  shell::useNormalColor();
  console().write(kTotalsRow, kAmountCol, shell::formatNumber(u.amount, kAmountPicture));
  console().write(kTotalsRow, kPercentCol, shell::formatNumber(u.percent, kPercentPicture));
}

bool F_VALTRAN1(ListRun& run, int row) {
  ListEntry& entry = run.entries[run.n];
  platform::Decimal sum;
  for (const Partner& p : partners(run)) sum += p.percent.rounded(4);
  if (!partnerPercentAccepted(entry.number[kPercent], sum)) {
    shell::warningSignal();
    return false;
  }
  entry.number[kAmount] = partnerAmount(base(), entry.number[kPercent]).decimal();
  if (row > 1)
    console().write(row, kAmountCol, shell::formatNumber(entry.number[kAmount], kAmountPicture));
  drawPartnerTotals(run);
  return true;
}

void closePartners(const ListRun& run) {
  const PartnerShares s = partnerShares(partners(run));
  store::WorkingSet& ws = store::workingSet();
  ws.M_RESITRAN = s.resident;
  ws.M_NORETRAN = s.nonResident;
  ws.M_NOIDTRAN = s.unidentified;
}

}  // namespace mx::taxentry
