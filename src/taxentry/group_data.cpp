/*
 * Runs two entry screens of the identification, each over a section of two CARAC text lines. "GR"
 * holds fourteen codes, two amounts and a number; "FU" holds a kind, two codes with names, a date
 * and three amounts. GroupData and MergerData read those lines at fixed 1-based columns and
 * rebuild them the same way. Each screen reads its section and edits the parsed copy in field
 * groups. Its save writes both lines back, resets the company states and flushes when asked.
 */
#include "taxentry/group_data.h"

#include <string_view>

#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/dbf_field.h"
#include "shell/entry_screen.h"
#include "shell/fields.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/picture.h"
#include "shell/prompts.h"
#include "shell/titulo.h"
#include "store/company_state.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::taxentry {
using namespace platform::literals;
using platform::Money;

namespace {

constexpr int kCodeWidth = 9, kNameWidth = 45, kAmountWidth = 12, kThirdAmountWidth = 11;
constexpr std::string_view kAmountPicture = "999,999,999.99";
// Eleven characters hold every value of this picture, the sign included.
constexpr std::string_view kThirdAmountPicture = "99,999,999.99";
constexpr std::string_view kCodePicture = "!!!!!!!!!";
constexpr std::string_view kCalculatorHint = "[+] Calculadora; [/] Conversor Euros";

std::string part(const std::string& line, std::size_t from, std::size_t width) {
  // from is 1-based; a start past the end of the line gives only blanks of the width.
  std::string out = from - 1 < line.size() ? line.substr(from - 1, width) : std::string();
  out.resize(width, ' ');
  return out;
}

Money amountAt(const std::string& line, std::size_t from, std::size_t width) {
  return Money::of(platform::decodeDecimal(part(line, from, width)));
}

std::string amountText(Money value, int width) {
  // A value that encodeNumber cannot fit is written as asterisks across the full width.
  return platform::encodeNumber(value.decimal(), width, 2).value_or(std::string(width, '*'));
}

std::string line(const std::vector<std::string>& lines, std::size_t i) {
  // A section with fewer than two records reads its missing lines as empty, so their text parts
  // are blanks.
  return i < lines.size() ? lines[i] : std::string();
}

std::string fitted(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

shell::Condition hint(std::string_view text) {
  return [text] { return shell::F_WHEN(1, text); };
}

shell::Condition noHint() {
  return [] { return shell::F_WHEN(0, ""); };
}

// Both records of a section written over its own ones, then the declaration state back to
// "being entered" and the tables flushed when the settings ask for it.
void saveSection(std::string_view code, const std::vector<std::string>& lines) {
  platform::WorkAreas& areas = store::areas();
  const int company = store::runState().MNUMERO;
  store::writeText(areas["CARAC"], company, code, lines);
  store::resetCompanyStates(areas["EMPRE"], company, false);
  store::flushWhenAsked(areas);
}

std::vector<std::string> readSection(std::string_view code) {
  return store::readText(store::areas()["CARAC"], store::runState().MNUMERO, code, 2);
}

}  // namespace

GroupData::GroupData() {
  codes.fill(std::string(kCodeWidth, ' '));
}

GroupData GroupData::fromLines(const std::vector<std::string>& lines) {
  GroupData d;
  for (std::size_t r = 0; r < 2; ++r) {
    const std::string text = line(lines, r);
    for (std::size_t k = 0; k < 7; ++k)
      d.codes[7 * r + k] = part(text, kCodeWidth * k + 1, kCodeWidth);
  }
  d.first = amountAt(line(lines, 0), 67, kAmountWidth);
  d.number = static_cast<int>(platform::decodeDecimal(part(line(lines, 1), 64, 3)).toInteger());
  d.second = amountAt(line(lines, 1), 67, kAmountWidth);
  return d;
}

std::vector<std::string> GroupData::toLines() const {
  std::string one, two;
  for (std::size_t k = 0; k < 7; ++k) {
    one += fitted(codes[k], kCodeWidth);
    two += fitted(codes[7 + k], kCodeWidth);
  }
  // Three blanks take columns 64 to 66, so the amount lands at 67, where fromLines reads it.
  one += "   " + amountText(first, kAmountWidth);
  // The number gets three digits and no decimals; one that does not fit becomes three blanks.
  two += platform::encodeNumber(platform::Decimal(number), 3, 0).value_or("   ") +
         amountText(second, kAmountWidth);
  return {one, two};
}

MergerData::MergerData()
    : code1(kCodeWidth, ' '),
      name1(kNameWidth, ' '),
      code2(kCodeWidth, ' '),
      name2(kNameWidth, ' ') {}

MergerData MergerData::fromLines(const std::vector<std::string>& lines) {
  MergerData d;
  const std::string one = line(lines, 0), two = line(lines, 1);
  d.kind = part(one, 1, 1);
  d.code1 = part(one, 2, kCodeWidth);
  d.name1 = part(one, 11, kNameWidth);
  // A date that does not parse becomes the default Date.
  d.date = shell::parseDate(part(one, 56, 8)).value_or(platform::Date());
  d.first = amountAt(one, 64, kAmountWidth);
  d.code2 = part(two, 2, kCodeWidth);
  d.name2 = part(two, 11, kNameWidth);
  d.second = amountAt(two, 56, kAmountWidth);
  d.third = amountAt(two, 68, kThirdAmountWidth);
  return d;
}

std::vector<std::string> MergerData::toLines() const {
  // The kind starts both lines; fromLines takes it from the first line only.
  const std::string k = fitted(kind, 1);
  return {k + fitted(code1, kCodeWidth) + fitted(name1, kNameWidth) + shell::formatDate(date) +
              amountText(first, kAmountWidth),
          k + fitted(code2, kCodeWidth) + fitted(name2, kNameWidth) +
              amountText(second, kAmountWidth) + amountText(third, kThirdAmountWidth)};
}

std::string_view mergerKindName(char kind) {
  switch (kind) {
    case 'A':
      return "Fusión"_cp;
    case 'B':
      return "Escisión"_cp;
    case 'C':
      return "Canje de valores";
    default:
      // Any other kind has no name, and showKind then writes 16 blanks.
      return {};
  }
}

bool F_SOCGRUPO() {
  using shell::F_GET;
  using shell::Var;
  shell::F_TITULO(store::areas(), "GR");
  GroupData d = GroupData::fromLines(readSection("GR"));
  const auto code = [&d](int k, int row, int col) {
    // Code k (1 to 14) edits codes[k - 1].
    F_GET(row, col, Var("MCODIGO" + std::to_string(k), d.codes[k - 1]), kCodePicture, noHint());
  };

  shell::EntryScreen screen;
  screen.amounts = true;
  screen.groups = {
      [&] { F_GET(6, 64, Var("MIMPORTE1", d.first), kAmountPicture, hint(kCalculatorHint)); },
      [&] {
        // Codes 1 to 5 go on rows 8 to 12 at column 47, codes 6 to 9 on rows 8 to 11 at column 64,
        // and codes 10 to 14 on rows 17 to 21 at column 47.
        for (int k = 1; k <= 5; ++k) code(k, 7 + k, 47);
      },
      [&] {
        for (int k = 6; k <= 9; ++k) code(k, 2 + k, 64);
      },
      [&] {
        F_GET(15, 64, Var("MIMPORTE2", d.second), kAmountPicture, hint(kCalculatorHint));
        F_GET(16, 60, Var("MNUMGRUPO", d.number), "999", noHint());
      },
      [&] {
        for (int k = 10; k <= 14; ++k) code(k, 7 + k, 47);
      },
  };
  screen.save = [&] { saveSection("GR", d.toLines()); };
  return shell::runEntryScreen(screen).accepted;
}

bool F_SOCFUSIO() {
  using shell::F_GET;
  using shell::Var;
  auto& con = platform::console();
  shell::F_TITULO(store::areas(), "FU");
  MergerData d = MergerData::fromLines(readSection("FU"));
  const auto showKind = [&] {
    // kind holds one character after fromLines, so front() reads it. The name is padded to 16 so
    // that it covers a longer name drawn before.
    con.write(6, 50, fitted(std::string(mergerKindName(d.kind.front())), 16));
  };
  showKind();

  shell::EntryScreen screen;
  screen.amounts = true;
  screen.groups = {
      [&] {
        F_GET(6, 48, Var("MTIPOFUS", d.kind), "!",
              hint("[A] Fusión /[B] Escesión /[C] Canje de valores"_cp), [&] {
                // When F_MENU fails, the callback returns false and the value is not accepted; an
                // accepted kind redraws its name and clears the message line.
                if (!shell::F_MENU(d.kind, "ABC")) return false;
                showKind();
                shell::clearMessageLine();
                return true;
              });
      },
      [&] {
        F_GET(9, 8, Var("MCODIGO1", d.code1), kCodePicture, noHint());
        F_GET(9, 26, Var("MNOMBRE1", d.name1), "@!", noHint());
      },
      [&] {
        F_GET(12, 8, Var("MCODIGO2", d.code2), kCodePicture, noHint());
        F_GET(12, 26, Var("MNOMBRE2", d.name2), "@!", noHint());
      },
      [&] { F_GET(14, 48, Var("MFECHAFUS", d.date), {}, noHint()); },
      [&] {
        F_GET(16, 63, Var("MIMPORTE1", d.first), kAmountPicture, hint(kCalculatorHint));
        F_GET(17, 63, Var("MIMPORTE2", d.second), kAmountPicture, hint(kCalculatorHint));
        // The third amount uses the shorter picture, matching its eleven stored characters.
        F_GET(18, 64, Var("MIMPORTE3", d.third), kThirdAmountPicture, hint(kCalculatorHint));
      },
  };
  screen.save = [&] { saveSection("FU", d.toLines()); };
  return shell::runEntryScreen(screen).accepted;
}

}  // namespace mx::taxentry
