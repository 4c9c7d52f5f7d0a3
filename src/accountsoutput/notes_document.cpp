// The notes document (page "M" of the accounts view and the notes file of the digital
// deposit): the text of the label block "ME" page after page, with the company's data and the
// numeric tables of the notes drawn from their own blocks in between.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "accountsoutput/accounts_pages.h"
#include "accountsoutput/text_page.h"
#include "accountsoutput/two_year_rows.h"
#include "shell/output_state.h"
#include "shell/picture.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/settings.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace mx::accountsoutput {
namespace {
using platform::Money;

constexpr int kCurrentColumn = 49;
constexpr int kPreviousColumn = 65;
constexpr int kIndentCurrent = 46;
constexpr int kIndentPrevious = 62;

// The two years of a notes section: slot k of each is values[k - 1].
struct NoteFigures {
  store::SectionValues current{}, previous{};

  Money sum(const store::SectionValues& v, std::initializer_list<int> slots) const {
    Money total;
    for (const int k : slots) total += v[static_cast<std::size_t>(k - 1)];
    return total;
  }
};

// The notes sections (codes "M1" to "M6") of the company, read in one stretch when the
// document starts; none outside it.
const store::CompanySections<store::SectionValues>* notesOfTheDocument = nullptr;

// The two years of a notes section: its first two records, zeros for those it lacks.
NoteFigures readNotes(std::string_view code) {
  NoteFigures f;
  if (!notesOfTheDocument) return f;
  const auto& records = store::sectionOf(*notesOfTheDocument, code);
  if (!records.empty()) f.current = records[0];
  if (records.size() > 1) f.previous = records[1];
  return f;
}

// Table rows: the next caption line of the table's block with the two years' values.
void row(const NoteFigures& f, std::initializer_list<int> slots, bool currentOnly = false) {
  formLine(f.sum(f.current, slots), kCurrentColumn);
  if (!currentOnly) valueAt(kPreviousColumn, f.sum(f.previous, slots));
}
void slots(const NoteFigures& f, int from, int to, bool currentOnly = false) {
  for (int k = from; k <= to; ++k) row(f, {k}, currentOnly);
}

// Reads the block of a table and, once the table is written, goes back to the text.
void table(std::string_view key, int firstRecord, const std::function<void()>& rows) {
  shell::OutputState& out = shell::outputState();
  const auto text = out.formText;
  const int resume = out.formLine;
  shell::loadFormText(store::areas(), key);
  skipFormLines(firstRecord - 1);
  rows();
  shell::setFormText(text);
  out.formLine = resume;
}

// Text pages of the block, each ended by a pause; false when the user ends the page.
bool textPages(std::initializer_list<int> lines) {
  for (const int n : lines) {
    formLines(n);
    if (!pageBreak()) return false;
  }
  return true;
}

bool companyBlock() {
  const platform::Table& empre = companyRecord();
  startOfDocument();
  formLine();
  formLine();
  formLine(shell::formatDate(empre.getDate("PERFIN")), 49);
  formLines(3);
  formLine(trimRight(empre.getText("NOMBRE")), 13);
  formLine(trimRight(empre.getText("NIF")), 8);
  formLine(companyAddress(), 25);
  formLine(trimRight(empre.getText("CNAE")), 6);
  formLine();
  const std::vector<std::string> activity =
      store::readList(store::areas()["CARAC"], store::runState().MNUMERO, "I2");
  formLine(trimRight(activity.empty() ? std::string() : slice(activity.front(), 1, 50)), 1);
  formLine();
  return pageBreak();
}

// The distribution of the result: negative elements count as zero.
Money distribution(bool previous, int n) {
  return std::max(figures(Figures::Distribution, previous)[static_cast<std::size_t>(n - 1)],
                  Money{});
}
Money distributionSum(bool previous, int from, int to) {
  Money total;
  for (int n = from; n <= to; ++n) total += distribution(previous, n);
  return total;
}
void distributionRow(int indent, const std::function<Money(bool)>& value) {
  formLine(value(false), kCurrentColumn - indent);
  valueAt(kPreviousColumn - indent, value(true));
}

// The record of the block "pe" where the distribution of the result starts.
constexpr int kDistributionRecord = 79;

void tableMP3() {
  table("pe", kDistributionRecord, [] {
    formLines(2);
    for (int n = 1; n <= 3; ++n) distributionRow(0, [n](bool p) { return distribution(p, n); });
    distributionRow(0, [](bool p) { return distributionSum(p, 1, 3); });
    formLine();
    distributionRow(0, [](bool p) { return distributionSum(p, 4, 6); });
    for (int n = 4; n <= 6; ++n)
      distributionRow(kCurrentColumn - kIndentCurrent, [n](bool p) { return distribution(p, n); });
    for (int n = 7; n <= 10; ++n) distributionRow(0, [n](bool p) { return distribution(p, n); });
    distributionRow(0, [](bool p) {
      return std::max(distributionSum(p, 1, 3) - distributionSum(p, 4, 11), Money{});
    });
    distributionRow(0, [](bool p) { return distribution(p, 11); });
    distributionRow(0, [](bool p) { return distributionSum(p, 1, 3); });
    formLine();
  });
}

bool tableMP5() {
  const NoteFigures f = readNotes("M1");
  bool go = true;
  table("M1", 1, [&f, &go] {
    formLine();
    for (int g = 0; g < 3 && go; ++g) {
      const int o = 11 * g;
      formLine();
      slots(f, o + 1, o + 3);
      row(f, {o + 1, o + 2, o + 3});
      slots(f, o + 4, o + 7);
      row(f, {o + 4, o + 5, o + 6, o + 7});
      slots(f, o + 8, o + 11);
      row(f, {o + 8, o + 9, o + 10, o + 11});
      go = pageBreak();
    }
    if (!go) return;
    formLine();
    slots(f, 34, 39, true);
  });
  return go;
}

void tableMP6() {
  const NoteFigures f = readNotes("M2");
  table("M2", 1, [&f] {
    formLine();
    for (int g = 0; g < 3; ++g) {
      const int o = 6 * g;
      formLines(2);
      slots(f, o + 1, o + 3);
      row(f, {o + 1, o + 2, o + 3});
      formLines(3);
      slots(f, o + 4, o + 6);
      row(f, {o + 4, o + 5, o + 6});
    }
    formLines(3);
    slots(f, 19, 29);
    formLines(2);
    slots(f, 30, 40);
  });
}

void tableMP7() {
  const NoteFigures f = readNotes("M3");
  table("M3", 1, [&f] {
    formLine();
    for (int g = 0; g < 3; ++g) {
      const int o = 4 * g;
      formLines(2);
      slots(f, o + 1, o + 2);
      row(f, {o + 1, o + 2});
      formLines(3);
      slots(f, o + 3, o + 4);
      row(f, {o + 3, o + 4});
    }
    for (const int first : {13, 21, 29}) {
      formLines(2);
      slots(f, first, first + 4);
      row(f, {first + 5, first + 6});
      slots(f, first + 5, first + 7);
      row(f, {first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6, first + 7});
    }
  });
}

void tableMP10() {
  const NoteFigures f = readNotes("M4");
  table("M4", 1, [&f] {
    formLine();
    row(f, {1, 2, 3, 4});
    row(f, {1, 2, 3});
    slots(f, 1, 4);
    row(f, {5, 6, 7, 8});
    row(f, {5, 6, 7});
    slots(f, 5, 8);
    row(f, {9, 10});
    slots(f, 9, 11);
  });
}

void tableMP11() {
  const NoteFigures f = readNotes("M4");
  table("M4", 18, [&f] {
    formLines(2);
    slots(f, 13, 14);
    formLines(2);
    slots(f, 15, 17);
    row(f, {15, 16, 17});
  });
}

void tableMP12() {
  const NoteFigures f = readNotes("M5");
  table("M5", 1, [&f] {
    formLine();
    for (int g = 0; g < 2; ++g) {
      const int o = 6 * g;
      formLine();
      slots(f, o + 1, o + 1);
      row(f, {o + 2, o + 3});
      slots(f, o + 2, o + 4);
      row(f, {o + 5, o + 6});
      slots(f, o + 5, o + 6);
    }
  });
}

void tableMP13() {
  const NoteFigures f = readNotes("M5");
  table("M5", 20, [&f] {
    formLines(2);
    slots(f, 13, 19);
    row(f, {13, 14, 15, 16, 17, 18, 19});
  });
}

void tableMP15() {
  const NoteFigures f = readNotes("M6");
  table("M6", 2, [&f] {
    formLines(2);
    formLine(f.current[0], 42, shell::FormSlice{1, 40});
    valueAt(61, f.previous[0]);
  });
}

}  // namespace

bool F_VISCUM1() {
  const auto notes =
      store::readCompanyNumeric(store::areas()["DATOS"], store::runState().MNUMERO, "M");
  notesOfTheDocument = &notes;
  const struct Forget {
    ~Forget() { notesOfTheDocument = nullptr; }
  } forget;
  shell::loadFormText(store::areas(), "ME");
  if (!companyBlock()) return false;
  if (!textPages({19, 19, 17, 18, 19})) return false;
  tableMP3();
  if (!textPages({18, 19, 19, 19, 19, 19, 19, 19, 19, 13})) return false;
  if (!tableMP5()) return false;
  if (!textPages({19, 9})) return false;
  tableMP6();
  if (!textPages({18, 19, 19, 18})) return false;
  tableMP7();
  if (!textPages({19, 10})) return false;
  tableMP10();
  formLines(4);
  tableMP11();
  formLines(16);
  tableMP12();
  formLines(7);
  if (shell::outputState().printerMode) textAt(2, 1, "");
  tableMP13();
  formLines(7);
  formLines(6);
  tableMP15();
  return endOfPage();
}

}  // namespace mx::accountsoutput
