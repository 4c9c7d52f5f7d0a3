/*
 * Tests the label source reader. parseLabelSource splits text into blocks headed "[KK]
 * description", turning each line into code page 850 and keeping the origin file and line.
 * parseCatalogue reads a Markdown table of keys and record counts. checkBlocks compares the blocks
 * with the catalogue, adding errors to the same list. The last test reads the shipped sources and
 * catalogue, requires no errors, and compares the shipped text table with them record by record.
 */
#include "store/label_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/cp850.h"
#include "platform/table.h"

using namespace mx;
using namespace mx::platform::literals;

namespace {

// "≥ 2" is a minimum and "?" an unsettled count. The two "I " rows give the record counts of that
// key's first and second blocks in order.
const char* kCatalogue =
    "| Key | Records | Used by |\n"
    "|---|---|---|\n"
    "| \"I \" | 3 | identification, page 1 |\n"
    "| \"I \" | 2 | identification, page 2 |\n"
    "| \" 1\" | ≥ 2 | view page 1 |\n"
    "| \"ME\" | ? | notes document |\n";

struct Parsed {
  std::vector<store::LabelBlock> blocks;
  std::vector<std::string> errors;
};

// Runs all three steps against kCatalogue; the catalogue itself must parse cleanly, and the errors
// of both later steps land in p.errors.
Parsed parse(const std::string& source) {
  Parsed p;
  std::vector<std::string> catalogueErrors;
  const auto catalogue = store::parseCatalogue(kCatalogue, catalogueErrors);
  EXPECT_TRUE(catalogueErrors.empty());
  p.blocks = store::parseLabelSource(source, "test.txt", p.errors);
  store::checkBlocks(p.blocks, catalogue, p.errors);
  return p;
}

bool mentions(const std::vector<std::string>& errors, const std::string& text) {
  for (const auto& e : errors)
    if (e.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(LabelSource, BlocksKeepTheirOrderAndLinesBecomeCodePage850) {
  const auto p = parse(
      "[ 1] Página 1 de la declaración\n"
      "Línea uno\n"
      "Línea dos ░\n"
      "[I ] Identificación, página 1\n"
      " DATOS DE IDENTIFICACIÓN \n"
      "\n"
      "Delegación\n"
      "[I ] Identificación, página 2\n"
      " CNAE \n"
      "Año\n");
  ASSERT_TRUE(p.errors.empty()) << p.errors.front();
  ASSERT_EQ(p.blocks.size(), 3u);
  EXPECT_EQ(p.blocks[0].key, " 1");
  EXPECT_EQ(p.blocks[1].key, "I ");
  EXPECT_EQ(p.blocks[2].key, "I ");
  EXPECT_EQ(p.blocks[1].description, "Identificación, página 1");
  EXPECT_EQ(p.blocks[0].lines[1], std::string("Línea dos ░"_cp));
  // A blank source line stays as an empty record instead of being dropped.
  EXPECT_EQ(p.blocks[1].lines[1], "") << "a blank line is a blank record";
  EXPECT_EQ(p.blocks[2].lines, (std::vector<std::string>{" CNAE ", std::string("Año"_cp)}));
  EXPECT_EQ(p.blocks[1].origin, "test.txt:4");
}

TEST(LabelSource, RejectsWhatTheTableCannotHold) {
  const std::string ok78(78, 'x');
  // The "ñ" case is 79 characters but more bytes, so the expected error shows that the limit
  // counts characters.
  struct Case {
    std::string line;
    const char* error;
  } cases[] = {
      {std::string(79, 'x'), "test.txt:3: line of 79 characters, at most 78"},
      {std::string(77, 'x') + "ñ" + "x", "test.txt:3: line of 79 characters"},
      {"Precio en €", "test.txt:3: character U+20AC is not in code page 850"},
      {"tab\there", "test.txt:3: control character U+0009"},
  };
  for (const auto& c : cases) {
    const auto p = parse("[ 1] página\n" + ok78 + "\n" + c.line + "\n");
    EXPECT_TRUE(mentions(p.errors, c.error))
        << c.line << " -> " << (p.errors.empty() ? "" : p.errors.front());
    // One bad line discards its whole block.
    EXPECT_TRUE(p.blocks.empty()) << "a block with a bad line is not written";
  }
}

TEST(LabelSource, ChecksEveryBlockAgainstTheCatalogue) {
  // Further cases: a third "I " block beyond the two listed is an error. A " 1" block between two
  // "I " blocks is reported, so blocks of one key must be together. A header with a one-character
  // key is rejected.
  struct Case {
    const char* source;
    const char* error;
  } cases[] = {
      {"[I ] p1\na\nb\n", "block [I ] at test.txt:1 has 2 records, the catalogue says 3"},
      {"[I ] p1\na\nb\nc\n[I ] p2\na\n", "has 1 records, the catalogue says 2"},
      {"[ 1] v\na\n", "has 1 records, the catalogue says at least 2"},
      {"[I ] p1\na\nb\nc\n[I ] p2\na\nb\n[I ] p3\na\n", "lists only 2 block(s) of this key"},
      {"[ZZ] x\na\n", "the catalogue has no block of this key"},
      {"[ME] notas\na\n", "its number of records is not settled"},
      {"[I ] p1\na\nb\nc\n[ 1] v\na\nb\n[I ] p2\na\nb\n", "apart from the earlier blocks"},
      {"a line\n[ 1] v\na\nb\n", "test.txt:1: text before the first block header"},
      {"[I] p1\na\n", "test.txt:1: a block header is"},
  };
  for (const auto& c : cases) {
    const auto p = parse(c.source);
    EXPECT_TRUE(mentions(p.errors, c.error))
        << c.source << " -> " << (p.errors.empty() ? "no error" : p.errors.front());
  }
  // A "≥ 2" entry accepts three lines.
  EXPECT_TRUE(parse("[ 1] v\na\nb\nc\n").errors.empty()) << "a form page may hold more lines";
}

TEST(LabelSource, CatalogueRowsNeedAKeyAndACount) {
  std::vector<std::string> errors;
  const auto entries = store::parseCatalogue(
      "| \"B \" | 19 | balance |\n| \"B\" | 19 | x |\n| \"PE\" | many | x |\n", errors);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "B ");
  EXPECT_EQ(entries[0].records, 19);
  EXPECT_EQ(errors.size(), 2u);
}

TEST(ShippedLabels, SourcesAreValidAndTheTableFollowsThem) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(MX_SOURCE_DIR) / "data";
  auto read = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  std::vector<std::string> errors;
  const auto catalogue = store::parseCatalogue(read(data / "CATALOGUE.md"), errors);
  EXPECT_FALSE(catalogue.empty());
  std::vector<fs::path> sources;
  // Sorting the paths makes the block order, and so the record order, independent of directory
  // iteration.
  for (const auto& entry : fs::directory_iterator(data / "labels")) sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  std::vector<store::LabelBlock> blocks;
  for (const auto& file : sources) {
    auto more = store::parseLabelSource(read(file), file.filename().string(), errors);
    blocks.insert(blocks.end(), more.begin(), more.end());
  }
  store::checkBlocks(blocks, catalogue, errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_FALSE(blocks.empty());

  // The shipped table holds the lines in source order, so equal keys keep block order.
  auto table = platform::Table::open(fs::path(MX_DIST_DIR) / "SOCTEXTO.DBF");
  // Record numbers run across all blocks, one per line from 1. The final count check rules out
  // extra records beyond the sources.
  std::uint32_t recno = 0;
  for (const auto& block : blocks) {
    for (const auto& line : block.lines) {
      table->go(++recno);
      ASSERT_FALSE(table->eof()) << "record " << recno;
      EXPECT_EQ(table->getText("CLAVE"), block.key) << "record " << recno;
      std::string padded = line;
      // TEXTO holds 78 characters padded with blanks, so the source line is padded the same way
      // before comparing.
      padded.resize(78, ' ');
      EXPECT_EQ(table->getText("TEXTO"), padded) << "record " << recno;
    }
  }
  EXPECT_EQ(table->recordCount(), recno);
}
