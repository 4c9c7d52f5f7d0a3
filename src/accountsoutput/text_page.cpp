/*
 * Writes the free lines of the accounts documents through shell::F_VISSO, with a file-wide stopped
 * flag that, once set at a pause, silences every later write until startPage clears it. Before a
 * line moves down, roomFor compares MLIN with row 21. On screen, an overflowing line either stops
 * the page (F_CORTAR answers "SI") or clears the report area. Form lines not written are still
 * counted, so the form text stays in step.
 */
#include "accountsoutput/text_page.h"

#include <algorithm>

#include "platform/console.h"
#include "shell/amount_picture.h"
#include "shell/output_state.h"
#include "store/run_state.h"
#include "store/work_areas.h"

namespace mx::accountsoutput {

namespace {

constexpr int kLastReportRow = 21;
constexpr int kLineWidth = 78;

// Set when the user ended the page at a pause: nothing more is written until the next page.
bool stopped = false;

// On screen, a line that would go below the report area waits for a key first.
bool roomFor(int advance) {
  if (stopped) return false;
  shell::OutputState& out = shell::outputState();
  // Printer mode never pauses. On screen, MLIN 20 with advance 1 reaches 21 and fits; MLIN 21
  // would reach 22 and goes to the pause.
  if (out.printerMode || out.MLIN + advance <= kLastReportRow) return true;
  if (shell::F_CORTAR() == "SI") {
    stopped = true;
    return false;
  }
  clearReportArea();
  return true;
}

// How many columns a value takes on its line: none when it writes nothing.
int writtenWidth(const shell::ReportValue& value) {
  // A zero amount, or a text of blanks only, counts as 0 columns.
  if (const auto* amount = std::get_if<platform::Money>(&value))
    return amount->isZero() ? 0 : shell::kAmountWidth;
  const std::string& text = std::get<std::string>(value);
  return text.find_first_not_of(' ') == std::string::npos ? 0 : static_cast<int>(text.size());
}

}  // namespace

void startPage() {
  stopped = false;
}

void textAt(int advance, int column, std::string text) {
  if (roomFor(advance)) shell::F_VISSO(0, advance, column, std::move(text));
}

void valueAt(int column, const shell::ReportValue& value) {
  if (!stopped) shell::F_VISSO(0, 0, column, value);
}

void formLine(const shell::ReportValue& value, int column, std::optional<shell::FormSlice> slice) {
  // A value that writes something goes through formLineWith, so the form text is cut around it; a
  // zero amount, the default, writes the whole form line unsliced.
  if (!slice && writtenWidth(value) > 0) return formLineWith({{column, value}});
  if (roomFor(1))
    shell::F_VISSO(1, 1, column, value, slice);
  else
    skipFormLines(1);
}

void formLineWith(std::initializer_list<Placed> values) {
  if (!roomFor(1)) {
    skipFormLines(1);
    return;
  }
  int from = 1;
  bool first = true;
  for (const Placed& p : values) {
    // Only the first piece moves a line down. Example: text "ABC" at 10, then a value at 52: form
    // columns 1..9, the text, form 13..51, the value; std::max makes overlaps zero-length.
    shell::F_VISSO(first ? 1 : 0, first ? 1 : 0, p.column, p.value,
                   shell::FormSlice{from, std::max(p.column - from, 0)});
    first = false;
    from = p.column + writtenWidth(p.value);
  }
  // The form text after the last value runs to column 78: from 65 gives 14 columns.
  shell::F_VISSO(0, 0, from, std::string(),
                 shell::FormSlice{from, std::max(kLineWidth + 1 - from, 0)});
}

void formLines(int count) {
  for (int i = 0; i < count; ++i) formLine();
}

void skipFormLines(int count) {
  shell::outputState().formLine += count;
}

void clearReportArea() {
  if (!shell::outputState().printerMode) platform::console().fill(3, 1, 21, 78, ' ');
}

bool endOfPage() {
  if (stopped || shell::F_CORTAR() == "SI") {
    stopped = true;
    return false;
  }
  return true;
}

bool pageBreak() {
  if (stopped || shell::F_CORTAR() == "SI") {
    stopped = true;
    return false;
  }
  clearReportArea();
  return true;
}

void startOfDocument() {
  startPage();
  // Only printer mode moves MLIN on, by two lines.
  shell::outputState().MLIN += shell::outputState().printerMode ? 2 : 0;
}

platform::Table& companyRecord() {
  platform::Table& empre = store::areas()["EMPRE"];
  empre.go(static_cast<std::uint32_t>(store::runState().MREGISLIS));
  return empre;
}

std::string trimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string slice(std::string_view line, int from, int length) {
  // Example: "ABCDEF" from 5, length 4 gives "EF" padded to "EF  ".
  std::string out(static_cast<std::size_t>(length), ' ');
  const auto start = static_cast<std::size_t>(from - 1);
  if (start < line.size()) {
    const std::string_view part = line.substr(start, static_cast<std::size_t>(length));
    out.replace(0, part.size(), part);
  }
  return out;
}

std::string companyAddress() {
  const platform::Table& empre = companyRecord();
  return trimRight(empre.getText("MUNIC")) + " (" + empre.getText("CODIGPOS") + ") " +
         trimRight(empre.getText("CODIGVIA")) + " " + trimRight(empre.getText("NOMBRVIA")) + " " +
         trimRight(empre.getText("NUMERVIA"));
}

}  // namespace mx::accountsoutput
