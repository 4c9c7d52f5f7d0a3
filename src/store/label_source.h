// The label texts of the text table kept as readable UTF-8 source, and the catalogue of the
// blocks the screens and forms name. A source file holds blocks, each opened by a line
// "[KY] description" and followed by its lines, one record of the table each; the catalogue
// (a Markdown table) gives each block's key and number of records, a family of blocks that
// share a key listed in order. Parsing checks every line (at most 78 characters, code page 850
// only) and every block's length against the catalogue.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mx::store {

struct LabelBlock {
  std::string key;                 // two characters, code page 850
  std::string description;         // the rest of the header line (not stored in the table)
  std::vector<std::string> lines;  // the records' texts, code page 850
  std::string origin;              // "file:line" of the header, for messages
};

struct CatalogueEntry {
  std::string key;
  int records = 0;       // exact number of records, or the minimum when atLeast
  bool atLeast = false;  // "≥ n": a form page that reads at least n lines
  bool fixed = true;     // false for "?": the count is not settled yet
};

// Parses a label source file. Problems are added to `errors` as "file:line: what" texts
// (UTF-8) and the offending block is left out.
std::vector<LabelBlock> parseLabelSource(std::string_view utf8, const std::string& fileName,
                                         std::vector<std::string>& errors);

// Reads the catalogue rows: lines "| "KY" | n | ..." (n a number, "≥ n" or "?").
std::vector<CatalogueEntry> parseCatalogue(std::string_view utf8, std::vector<std::string>& errors);

// Checks the blocks, in table order, against the catalogue: the n-th block of a key is the
// n-th catalogue row of that key, a key's blocks follow each other, and a block's count is
// settled and met. Problems are added to `errors`.
void checkBlocks(const std::vector<LabelBlock>& blocks,
                 const std::vector<CatalogueEntry>& catalogue, std::vector<std::string>& errors);

}  // namespace mx::store
