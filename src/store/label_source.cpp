/*
 * Checks label sources before they reach the text table. parseLabelSource splits a UTF-8 file into
 * blocks opened by "[KY] description" headers and turns every later line into one code page 850
 * record. parseCatalogue reads the expected record counts from CATALOGUE.md's table rows.
 * checkBlocks then pairs each key's blocks, in order, with that key's rows. Each problem is
 * appended to errors as "place: message", and the work goes on.
 */
#include "store/label_source.h"

#include <cstdio>
#include <map>

#include "platform/cp850.h"
#include "store/tables.h"

namespace mx::store {

namespace {

// Lines end at '\n', and a '\r' just before it is dropped. A final newline adds no empty last
// line, but an empty line inside the text is kept. Example: "A\r\n\nB\n" gives "A", "", "B".
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string where(const std::string& file, std::size_t lineNo) {
  return file + ":" + std::to_string(lineNo);
}

std::string codePoint(char32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

// Converts one line to code page 850; on a problem says what it is and returns false.
bool convertLine(std::string_view utf8, std::string& out, std::string& problem) {
  out.clear();
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = platform::decodeUtf8(utf8, pos);
    // A U+FFFD is taken as a bad sequence, so that character written in the source is refused too.
    if (cp == 0xFFFD) {
      problem = "malformed UTF-8";
      return false;
    }
    const auto byte = platform::unicodeToCp850(cp);
    if (!byte) {
      problem = "character " + codePoint(cp) + " is not in code page 850";
      return false;
    }
    // The test is on the converted byte, so a tab or any other control is refused wherever it
    // stands.
    if (*byte < 0x20 || *byte == 0x7F) {
      problem = "control character " + codePoint(cp);
      return false;
    }
    out.push_back(static_cast<char>(*byte));
  }
  // Width is counted after conversion, one byte per character, against kTextWidth.
  if (out.size() > static_cast<std::size_t>(kTextWidth)) {
    problem = "line of " + std::to_string(out.size()) + " characters, at most " +
              std::to_string(kTextWidth);
    return false;
  }
  return true;
}

std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

// Splits a Markdown table row into its trimmed cells.
std::vector<std::string> cells(std::string_view row) {
  std::vector<std::string> out;
  // Reading starts after the opening '|', and text after the last '|' is not a cell. Example: |
  // "AB" | 19 | gives "AB", quotes kept, and 19.
  std::size_t start = 1;
  while (start < row.size()) {
    std::size_t end = row.find('|', start);
    if (end == std::string_view::npos) break;
    out.push_back(trim(row.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

std::string shown(const std::string& key) {
  return "[" + platform::toUtf8(key) + "]";
}

}  // namespace

std::vector<LabelBlock> parseLabelSource(std::string_view utf8, const std::string& fileName,
                                         std::vector<std::string>& errors) {
  std::vector<LabelBlock> blocks;
  bool blockBad = false;
  const auto lines = splitLines(utf8);
  // A bad block stays on the list while it gathers its lines, so they do not fall to the block
  // before it. close removes it at the next header or at the end.
  auto close = [&] {
    if (blockBad) blocks.pop_back();
    blockBad = false;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string at = where(fileName, i + 1);
    if (line.starts_with('[')) {
      close();
      std::string key;
      std::string problem;
      // The key is the two bytes after '[', so a key character that needs more than one byte in
      // UTF-8 fails here. Example: "[AB] Company data" gives key AB.
      if (line.size() < 4 || line[3] != ']' || !convertLine(line.substr(1, 2), key, problem) ||
          key.size() != 2) {
        errors.push_back(at + ": a block header is \"[KY] description\" with a two-character key");
        blocks.push_back({});
        blockBad = true;
        continue;
      }
      blocks.push_back({key, trim(line.substr(4)), {}, at});
      continue;
    }
    if (blocks.empty()) {
      if (!trim(line).empty()) errors.push_back(at + ": text before the first block header");
      continue;
    }
    std::string text;
    std::string problem;
    if (!convertLine(line, text, problem)) {
      errors.push_back(at + ": " + problem);
      blockBad = true;
    }
    // Every line after a header, blank ones included, is one record. A bad line is kept until its
    // block is dropped.
    blocks.back().lines.push_back(std::move(text));
  }
  close();
  return blocks;
}

std::vector<CatalogueEntry> parseCatalogue(std::string_view utf8,
                                           std::vector<std::string>& errors) {
  std::vector<CatalogueEntry> entries;
  const auto lines = splitLines(utf8);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Only rows whose first cell opens with a quote are entries, so the heading and separator rows
    // are passed over.
    if (!lines[i].starts_with("| \"")) continue;
    const auto row = cells(lines[i]);
    const std::string at = where("CATALOGUE.md", i + 1);
    std::string key;
    std::string problem;
    if (row.size() < 2 || row[0].size() != 4 || !row[0].ends_with('"') ||
        !convertLine(std::string_view(row[0]).substr(1, 2), key, problem) || key.size() != 2) {
      errors.push_back(at + ": a catalogue row starts with a quoted two-character key");
      continue;
    }
    CatalogueEntry entry{key};
    std::string count = row[1];
    // The count is "?" when unsettled, a number, or "≥" with a number for a minimum.
    if (count == "?") {
      entry.fixed = false;
    } else {
      if (count.starts_with("≥")) {
        entry.atLeast = true;
        count = trim(count.substr(std::string_view("≥").size()));
      }
      if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) {
        errors.push_back(at + ": the number of records is a number, \"≥ n\" or \"?\"");
        continue;
      }
      entry.records = std::stoi(count);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

void checkBlocks(const std::vector<LabelBlock>& blocks,
                 const std::vector<CatalogueEntry>& catalogue, std::vector<std::string>& errors) {
  std::map<std::string, std::vector<const CatalogueEntry*>> byKey;
  // Each key keeps its rows in catalogue order, and the n-th block of a key is checked against the
  // n-th row.
  for (const auto& entry : catalogue) byKey[entry.key].push_back(&entry);
  std::map<std::string, std::size_t> seen;
  const LabelBlock* previous = nullptr;
  for (const auto& block : blocks) {
    const std::string name = "block " + shown(block.key) + " at " + block.origin;
    std::size_t& n = seen[block.key];
    // n counts only the matched blocks of this key. A block whose key appeared earlier, with
    // another key in between, is reported but still checked.
    if (n > 0 && (previous == nullptr || previous->key != block.key))
      errors.push_back(name + " is apart from the earlier blocks of its key");
    previous = &block;
    const auto it = byKey.find(block.key);
    if (it == byKey.end()) {
      errors.push_back(name + ": the catalogue has no block of this key");
      continue;
    }
    if (n >= it->second.size()) {
      errors.push_back(name + ": the catalogue lists only " + std::to_string(it->second.size()) +
                       " block(s) of this key");
      continue;
    }
    const CatalogueEntry& entry = *it->second[n++];
    const int have = static_cast<int>(block.lines.size());
    // Example: "≥ 3" accepts three or more records, so a block of 2 is reported, while a plain 17
    // needs exactly 17.
    if (!entry.fixed)
      errors.push_back(name + ": its number of records is not settled in the catalogue");
    else if (entry.atLeast ? have < entry.records : have != entry.records)
      errors.push_back(name + " has " + std::to_string(have) + " records, the catalogue says " +
                       (entry.atLeast ? "at least " : "") + std::to_string(entry.records));
  }
}

}  // namespace mx::store
