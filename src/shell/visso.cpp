/*
 * Writes report lines to one of three targets chosen from the settings: the console; the print
 * grid when MMEMLASER is on; or, when MMEMIMPWIN is also on, the text file. F_VISSO and F_CORTAR
 * share the current line MLIN of the output state.
 */
#include "shell/visso.h"

#include "platform/console.h"
#include "platform/viewer.h"
#include "shell/amount_picture.h"
#include "shell/output_state.h"
#include "store/settings.h"

namespace mx::shell {
namespace {

std::string_view trimmedRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// The text file keeps amounts within 78 columns.
constexpr int kLastAmountColumnInFile = 66;

}  // namespace

std::string F_ALFAMIN(std::string_view text) {
  return platform::toViewerText(trimmedRight(text));
}

bool F_VISSO(int skip, int advance, int column, const ReportValue& value,
             std::optional<FormSlice> slice) {
  OutputState& out = outputState();
  const store::Settings& set = store::settings();
  const bool printed = set.on("MMEMLASER");
  const bool textFile = printed && set.on("MMEMIMPWIN");
  const auto write = [&](int col, std::string_view text) {
    if (printed)
      out.grid.put(out.MLIN, col, text);
    else
      platform::console().write(out.MLIN, col, text);
  };

  // The line moves before anything is written, so both the form line and the value go on the new
  // line.
  out.MLIN += advance;
  if (skip > 0 || slice) {
    if (skip > 0) {
      out.formLine += skip;
      if (!printed)
        write(1, currentFormLine());
      else if (!textFile)
        write(1, trimmedRight(currentFormLine()));
    }
    if (textFile) {
      const std::string& line = currentFormLine();
      if (slice) {
        // A slice starting before column 1 is read from column 1, and one starting past the line's
        // end reads nothing. Example: from 10 and length 20 write characters 10 to 29 at column
        // 10.
        const auto from = static_cast<std::size_t>(std::max(slice->from, 1) - 1);
        const std::string_view part =
            from < line.size() ? std::string_view(line).substr(from, slice->length) : "";
        // A blank slice writes nothing: moving the print head there for no text would make a
        // value written left of it an overprint, a stray carriage return in the text file.
        const std::string text = F_ALFAMIN(part);
        if (!text.empty()) write(slice->from, text);
      } else {
        write(1, F_ALFAMIN(line));
      }
    }
  }

  if (const auto* amount = std::get_if<platform::Money>(&value)) {
    if (amount->isZero()) return true;
    // Example: an amount for column 70 goes to column 66 in the text file. On screen or printer it
    // stays at 70.
    const int col = textFile && column > kLastAmountColumnInFile ? kLastAmountColumnInFile : column;
    write(col, amountPicture(*amount, true));
  } else {
    const std::string& text = std::get<std::string>(value);
    if (trimmedRight(text).empty()) return true;
    write(column, textFile ? F_ALFAMIN(text) : text);
  }
  return true;
}

std::string F_CORTAR() {
  OutputState& out = outputState();
  if (out.printerMode) return "NO";
  platform::Console& con = platform::console();
  if (out.MLIN < 21) con.fill(out.MLIN + 1, 1, 21, 78, ' ');
  if (con.readKey() == platform::key::kEnd) return "SI";
  out.MLIN = 2;
  return "NO";
}

}  // namespace mx::shell
