// Page tables of the views: each row is one form line with the values written over it (the
// line writer with skip 1, advance 1 for the first value, skip 0, advance 0 for the others), a
// pause between blocks, or a form line passed over. One runner reads every page's table.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/visso.h"

namespace mx::shell {

// One value of a form line: where it goes, where it comes from (a value written only under a
// condition gives 0 or "" otherwise), and the label slice written before it in the text file.
struct PageValue {
  int column = 1;
  std::function<ReportValue()> value;
  std::optional<FormSlice> slice;
};

inline PageValue at(int column, std::function<ReportValue()> value,
                    std::optional<FormSlice> slice = std::nullopt) {
  return {column, std::move(value), slice};
}

struct PageRow {
  enum class Kind {
    Line,         // the form line with its values
    Pause,        // F_CORTAR: End stops the page
    Hidden,       // the form line is passed over, nothing written
    HeadAsValue,  // the first `headLength` characters of the form line written as a text value
    Skipped,      // `headLength` form lines passed over; on paper the output moves down as many
    Back          // the form text goes back `headLength` lines, to be written over again
  };
  Kind kind = Kind::Line;
  std::vector<PageValue> values;
  int headLength = 0;
};

inline PageRow line(std::vector<PageValue> values = {}) {
  return {PageRow::Kind::Line, std::move(values), 0};
}
inline PageRow pause() {
  return {PageRow::Kind::Pause, {}, 0};
}
inline PageRow hidden() {
  return {PageRow::Kind::Hidden, {}, 0};
}
inline PageRow headAsValue(int length) {
  return {PageRow::Kind::HeadAsValue, {}, length};
}
// A block of `lines` form lines left out because its data is missing: later lines keep their
// place on paper.
inline PageRow skipped(int lines) {
  return {PageRow::Kind::Skipped, {}, lines};
}

// The form text moves back `lines` lines: what follows is written over the same form lines.
inline PageRow back(int lines) {
  return {PageRow::Kind::Back, {}, lines};
}

// Writes the rows over the form text set before (setFormText / loadFormText) at the current
// line. False when the user stopped the page with End at a pause.
bool runPage(const std::vector<PageRow>& rows);

}  // namespace mx::shell
