/*
 * Walks a page table row by row, moving the shared form-line cursor and writing values through
 * F_VISSO. It stops early only when a pause is answered with End.
 */
#include "shell/report_page.h"

#include "shell/output_state.h"

namespace mx::shell {

bool runPage(const std::vector<PageRow>& rows) {
  OutputState& out = outputState();
  for (const PageRow& row : rows) {
    switch (row.kind) {
      case PageRow::Kind::Pause:
        if (F_CORTAR() == "SI") return false;
        break;
      case PageRow::Kind::Hidden:
        ++out.formLine;
        break;
      case PageRow::Kind::Skipped:
        out.formLine += row.headLength;
        // On screen MLIN is left alone, so a skipped block closes up there.
        if (out.printerMode) out.MLIN += row.headLength;
        break;
      case PageRow::Kind::Back:
        out.formLine -= row.headLength;
        break;
      case PageRow::Kind::HeadAsValue:
        ++out.formLine;
        F_VISSO(0, 1, 1, currentFormLine().substr(0, static_cast<std::size_t>(row.headLength)));
        break;
      case PageRow::Kind::Line:
        // A Line with no values still calls F_VISSO once, with skip and advance 1 and an empty
        // Money.
        if (row.values.empty()) {
          F_VISSO(1, 1, 1, platform::Money{});
          break;
        }
        bool first = true;
        for (const PageValue& v : row.values) {
          F_VISSO(first ? 1 : 0, first ? 1 : 0, v.column, v.value(), v.slice);
          first = false;
        }
        break;
    }
  }
  return true;
}

}  // namespace mx::shell
