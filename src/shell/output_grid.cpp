/*
 * Builds the report bytes by moving from the current line and column to each requested position
 * before writing. Both counters are kept in step with what was written.
 */
#include "shell/output_grid.h"

#include <utility>

namespace mx::shell {

void OutputGrid::moveTo(int line, int column) {
  if (line < line_) formFeed();
  while (line_ < line) {
    bytes_ += "\r\n";
    ++line_;
    column_ = 0;
  }
  if (column < column_) {
    bytes_ += '\r';
    column_ = 0;
  }
  if (column > column_) {
    bytes_.append(static_cast<std::size_t>(column - column_), ' ');
    column_ = column;
  }
}

void OutputGrid::put(int line, int column, std::string_view text) {
  moveTo(line, column);
  bytes_ += text;
  column_ += static_cast<int>(text.size());
}

void OutputGrid::formFeed() {
  bytes_ += "\x0c\r";
  line_ = column_ = 0;
}

std::string OutputGrid::take() {
  std::string out = std::exchange(bytes_, {});
  line_ = column_ = 0;
  return out;
}

}  // namespace mx::shell
