// The printer's and the text file's view of a report: a stream of bytes addressed as (line,
// column), 0-based. Going down writes line breaks (13, 10), going back up a page writes a form
// feed (12, 13) first, going left on a line returns the carriage (13) and the line is
// overprinted, going right writes blanks.
#pragma once

#include <string>
#include <string_view>

namespace mx::shell {

class OutputGrid {
 public:
  // Writes the text at (line, column); the column then advances by its length.
  void put(int line, int column, std::string_view text);
  void moveTo(int line, int column);
  // Bytes 12, 13; line and column back to 0.
  void formFeed();
  // Line and column back to 0, nothing written.
  void resetCounters() { line_ = column_ = 0; }
  // Bytes that are no text (printer commands): written as they are, the counters untouched.
  void command(std::string_view bytes) { bytes_ += bytes; }

  int line() const { return line_; }
  int column() const { return column_; }
  const std::string& bytes() const { return bytes_; }
  // Everything written, and a fresh grid.
  std::string take();

 private:
  std::string bytes_;
  int line_ = 0;
  int column_ = 0;
};

}  // namespace mx::shell
