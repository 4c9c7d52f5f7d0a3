/*
 * Holds the fixed text tables, the shared working set, and loadWorkingSet. The loader fills the
 * arrays and regime variables from a company's sections through SectionSource. Section wraps one
 * code's numeric records and reads an absent record as zero, and fill copies consecutive slots of
 * one record into an array. loadRegime parses the "I3" text by character position. It must run
 * before loadTransparency and the deduction flags, which test M_REGTRIBU. The flags then decide
 * whether A_DEDUC is rebuilt by refreshDeductionSummary.
 */
#include "store/working_set.h"

#include <algorithm>

namespace mx::store {

using platform::Decimal;
using platform::Money;

// Entries are padded to one fixed width within each table.
const std::array<std::string_view, 12> A_CARGO = {
    "ADMIN.UNICO   ", "ADMIN.SOLIDAR.", "ADMIN.MANCOMU.", "CONSEJ.DELEGA.",
    "PRESID.CONSEJO", "VICEPRES.CONS.", "SECRETAR.CONS.", "VOCAL CONSEJO ",
    "APODERADO     ", "AUDITOR       ", "SOLO SOCIO    ", "REPRESENTANTE "};

const std::array<std::string_view, 10> A_REGIM = {"REGIMEN GENERAL",
                                                  "REG.FISCAL TITULO II LEY 49/2002",
                                                  "ENTIDAD PARCIALMENTE EXENTA",
                                                  "AGRUP.I.E./UTE/TRANS.",
                                                  "SOCIEDAD COOPERATIVA",
                                                  "SOC.INVER.MOBIL./FDO.INV.FIN.",
                                                  "SOC.INVER.INMOB./FDO.INV.FIN.(1%)",
                                                  "COMUNIDAD TITULAR MONTES VECINAL.",
                                                  "OTROS REGIMENES ESPECIALES",
                                                  "ESTABLECIMIENTO PERMANENTE"};

const std::array<std::string_view, 6> A_TRANS = {"SOC.VALORES EXTRA.", "DESACTIVADA",
                                                 "AGRUP.INT.ECO./UTE", "AGRUP.EUROPEA I.E.",
                                                 "ENTIDAD ZEC NO CON", "ENTIDAD ZEC CONSOL"};

const std::array<std::string_view, 3> A_COOPE = {"COOP.PROTEGIDA    ", "COOP.ESPEC.PROTEG.",
                                                 "RESTO COOPERATIVAS"};

Money sumSlots(std::span<const Money> values, int from, int to) {
  Money total;
  // from is raised to 1 and to is capped at the span's size, so out-of-range slots add nothing and
  // from > to gives zero. With 3 values, from 0 and to 5 sums elements 1 to 3.
  for (int k = std::max(from, 1); k <= to && k <= static_cast<int>(values.size()); ++k)
    total += values[k - 1];
  return total;
}

void refreshDeductionSummary(std::array<Money, 33>& A_DEDUC, std::string_view code,
                             std::span<const Money> slots) {
  const auto slot = [slots](int k) { return sumSlots(slots, k, k); };
  const auto sum = [slots](int from, int to) { return sumSlots(slots, from, to); };
  auto& e = A_DEDUC;  // element k is e[k - 1]
  if (code == "D1") {
    e[0] = slot(1);
    e[1] = sum(2, 8);
    e[2] = sum(9, 34);
    // D1 clears element 4.
    e[3] = Money();
  } else if (code == "D2") {
    // Slots 63 to 70 (1-based) go into element 5.
    e[4] = sum(63, 70);
    e[5] = sum(1, 51);
    e[6] = slot(53);
  } else if (code == "D3") {
    e[7] = sum(1, 12);
    e[23] = sum(14, 27);
  } else if (code == "D4") {
    e[9] = slot(24);
    // Slots 1 to 7 become elements 11 to 17.
    for (int k = 1; k <= 7; ++k) e[9 + k] = slot(k);
    e[17] = sum(8, 22);
  } else if (code == "D7") {
    e[27] = sum(12, 18);
    e[31] = sum(45, 48);
    e[32] = slot(44);
  } else if (code == "D8") {
    e[28] = sum(15, 22);
    e[29] = sum(23, 26);
    e[30] = sum(13, 14);
  }
}

WorkingSet& workingSet() {
  static WorkingSet ws;
  return ws;
}

namespace {

// One section as the loader sees it: its records' slots, zeros when missing.
struct Section {
  std::string_view code;
  bool exists = false;
  std::vector<SectionValues> records;

  static Section read(SectionSource& source, std::string_view code) {
    Section s;
    s.code = code;
    s.records = source.numeric(code);
    // A section counts as existing when it has at least one record.
    s.exists = !s.records.empty();
    return s;
  }
  // Slot k of record r (both 1-based); 0 when the record does not exist.
  Money slot(int k, std::size_t r = 1) const {
    // A record number beyond those read gives zero; k is not range-checked here.
    return r <= records.size() ? records[r - 1][k - 1] : Money();
  }
  Money sum(int from, int to) const {
    Money total;
    for (int k = from; k <= to; ++k) total += slot(k);
    return total;
  }
  SectionValues firstRecord() const { return records.empty() ? SectionValues{} : records.front(); }
  bool anyNonZero(int from, int to) const {
    for (int k = from; k <= to; ++k)
      if (!slot(k).isZero()) return true;
    return false;
  }
};

template <std::size_t N>
void fill(std::array<Money, N>& target, const Section& s, std::size_t record, int firstSlot) {
  // Slot firstSlot + i of one record goes into element i. For example, A_DIST1 takes slots 51 to
  // 63 of record 1.
  for (std::size_t i = 0; i < N; ++i) target[i] = s.slot(firstSlot + static_cast<int>(i), record);
}

char at(const std::string& text, std::size_t position) {
  // Position 1 is the first character; anything beyond the text reads as a blank.
  return position >= 1 && position <= text.size() ? text[position - 1] : ' ';
}

std::string_view part(const std::string& text, std::size_t from, std::size_t to) {
  if (from > text.size()) return {};
  // A start past the end gives an empty view, and substr clips the end to the text's length.
  return std::string_view(text).substr(from - 1, to - from + 1);
}

const char* flag(bool on) {
  // An off flag is a blank, not "-".
  return on ? "+" : " ";
}

void loadRegime(WorkingSet& ws, SectionSource& source) {
  // Reset first, so a company without "I3" keeps these values.
  ws.M_REGTRIBU = "0";
  ws.M_REGGRUPO = ws.M_REGCONJU = ws.M_REGFUSIO = " ";
  ws.M_TIPOCOOP = Decimal();
  ws.M_TIPOTRAN = " ";
  ws.M_REDUDIME = "0";
  auto lines = source.text("I3");
  if (lines.empty()) return;
  const std::string& t = lines.front();
  ws.M_REGTRIBU = std::string(1, at(t, 1));
  ws.M_REGGRUPO = std::string(1, at(t, 2));
  ws.M_REGCONJU = std::string(1, at(t, 3));
  ws.M_TIPOCOOP = Decimal::leading(part(t, 43, 44));
  ws.M_TIPOTRAN = std::string(1, at(t, 45));
  ws.M_REGFUSIO = std::string(1, at(t, 46));
  // The first test that matches wins. A '+' at position 7 gives "0" even when position 53 holds
  // '2'.
  if (at(t, 7) == '+' || at(t, 47) == '+')
    ws.M_REDUDIME = "0";
  else if (at(t, 53) == '2')
    ws.M_REDUDIME = "5";
  else if (at(t, 53) == '1')
    ws.M_REDUDIME = "4";
  else if (at(t, 4) == '+')
    ws.M_REDUDIME = "1";
  else
    ws.M_REDUDIME = "0";
}

void loadTransparency(WorkingSet& ws, SectionSource& source) {
  ws.M_RESITRAN = Decimal();
  ws.M_NORETRAN = Decimal();
  ws.M_NOIDTRAN = 100;
  // Only regime "3" reads "T1"; every other regime keeps 0, 0 and 100.
  if (ws.M_REGTRIBU != "3") return;
  for (const auto& line : source.text("T1")) {
    // Each percentage is rounded to 4 decimals before it is added.
    const Decimal pct = Decimal::leading(part(line, 52, 59)).rounded(4);
    if (at(line, 61) == 'R') ws.M_RESITRAN += pct;
    if (at(line, 61) == 'X') ws.M_NORETRAN += pct;
  }
  // The remainder. For example, 60 resident and 25 non-resident leave 15.
  ws.M_NOIDTRAN = Decimal(100) - ws.M_RESITRAN - ws.M_NORETRAN;
}

}  // namespace

void loadWorkingSet(WorkingSet& ws, SectionSource& source) {
  const Section b = Section::read(source, "B ");
  // Records 1 to 4 of "B " fill the four balance arrays in turn.
  fill(ws.A_ACTI1, b, 1, 1);
  fill(ws.A_PASI1, b, 2, 1);
  fill(ws.A_ACTI2, b, 3, 1);
  fill(ws.A_PASI2, b, 4, 1);

  const Section pe = Section::read(source, "PE");
  fill(ws.A_RESU1, pe, 1, 1);
  fill(ws.A_DIST1, pe, 1, 51);
  fill(ws.A_RESU2, pe, 2, 1);
  fill(ws.A_DIST2, pe, 2, 51);

  const Section a2 = Section::read(source, "A2");
  // Only slot 29 of A2's first record is used.
  ws.M_BASETRAN = a2.exists ? a2.slot(29) : Money();

  loadRegime(ws, source);

  const Section d1 = Section::read(source, "D1"), d2 = Section::read(source, "D2"),
                d3 = Section::read(source, "D3"), d4 = Section::read(source, "D4"),
                d5 = Section::read(source, "D5"), d6 = Section::read(source, "D6"),
                d7 = Section::read(source, "D7"), d8 = Section::read(source, "D8"),
                a6 = Section::read(source, "A6");

  bool d8Pairs = false;
  // Pairs slot k with slot k + 14 for k from 1 to 12. A pair whose values cancel counts as zero.
  for (int k = 1; k <= 12; ++k) d8Pairs = d8Pairs || !(d8.slot(k) + d8.slot(k + 14)).isZero();
  // Shared by flags 4 and 5.
  const bool dedu45 = d1.anyNonZero(9, 34) || d2.anyNonZero(1, 51);
  ws.M_REGDEDU[0] =
      flag((d5.exists && ws.M_REGTRIBU != "4") || a6.slot(40).negative() || d7.exists);
  ws.M_REGDEDU[1] = flag(d3.anyNonZero(14, 27) || d8Pairs || d8.anyNonZero(13, 14));
  ws.M_REGDEDU[2] = flag(d1.anyNonZero(2, 8) || d4.anyNonZero(1, 22));
  ws.M_REGDEDU[3] = flag(dedu45);
  ws.M_REGDEDU[4] = flag(dedu45);
  ws.M_REGDEDU[5] = flag(d3.anyNonZero(1, 13));
  // The listed slots are summed first and then tested, so opposite values cancel out.
  const auto nonZero = [&a6](std::initializer_list<int> slots) {
    Money total;
    for (const int k : slots) total += a6.slot(k);
    return !total.isZero();
  };
  ws.M_REGDEDU[6] = flag(
      a6.exists && (nonZero({7, 31, 43, 47}) || nonZero({8, 32, 44, 48}) || nonZero({3, 29, 41})));
  ws.M_RESERCAN = flag(d6.anyNonZero(15, 31));

  loadTransparency(ws, source);

  // Cleared before the check, so a company without deductions ends with all zeros.
  ws.A_DEDUC.fill(Money());
  // Only the first four flags decide whether the summary is filled.
  const bool anyDeduction = std::any_of(ws.M_REGDEDU.begin(), ws.M_REGDEDU.begin() + 4,
                                        [](const std::string& f) { return f == "+"; });
  if (!anyDeduction) return;
  // Uses each section's first record. A missing section gives an empty span, so its elements
  // become zero.
  for (const Section* d : {&d1, &d2, &d3, &d4, &d7, &d8})
    refreshDeductionSummary(ws.A_DEDUC, d->code, d->firstRecord());
}

}  // namespace mx::store
