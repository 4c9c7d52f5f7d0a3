// Makes the shipped tables: the empty templates SOCEMPRE.RES, SOCCARAC.RES and SOCDATOS.RES,
// and the label table SOCTEXTO.DBF from the sources data/labels/*.txt checked against
// data/CATALOGUE.md. Run as `make_tables <data folder> <dist folder>`; a problem in the sources
// is printed and the exit status is 1, with nothing written.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/table.h"
#include "store/label_source.h"
#include "store/tables.h"

namespace fs = std::filesystem;
using namespace mx;

namespace {

// Reads the whole file as raw bytes into out; it returns false only when the file cannot be
// opened.
bool readFile(const fs::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

// Gathers every problem into errors instead of stopping at the first one, and returns whatever
// blocks it parsed; the caller decides by whether errors is empty.
std::vector<store::LabelBlock> readLabels(const fs::path& data, std::vector<std::string>& errors) {
  std::string catalogueText;
  if (!readFile(data / "CATALOGUE.md", catalogueText)) {
    errors.push_back((data / "CATALOGUE.md").string() + ": cannot be read");
    return {};
  }
  const auto catalogue = store::parseCatalogue(catalogueText, errors);

  std::vector<fs::path> sources;
  std::error_code ec;
  // With the error code, a missing labels folder does not throw: the loop reads nothing, and the
  // empty-result check below reports it.
  for (const auto& entry : fs::directory_iterator(data / "labels", ec))
    if (entry.path().extension() == ".txt") sources.push_back(entry.path());
  // Directory order is not fixed, so sorting by path keeps the record order in the table the same
  // from run to run.
  std::sort(sources.begin(), sources.end());

  std::vector<store::LabelBlock> blocks;
  for (const auto& file : sources) {
    std::string text;
    if (!readFile(file, text)) {
      errors.push_back(file.string() + ": cannot be read");
      continue;
    }
    auto more = store::parseLabelSource(text, file.filename().string(), errors);
    blocks.insert(blocks.end(), more.begin(), more.end());
  }
  // Runs once over the blocks from all files, after every source has been read.
  store::checkBlocks(blocks, catalogue, errors);
  // Added only when nothing else failed, so an empty result caused by other errors is not reported
  // twice.
  if (blocks.empty() && errors.empty())
    errors.push_back(
        "no label block: the text table must not be empty (its first record is the "
        "lock that numbers new companies)");
  return blocks;
}

// Written under a temporary name and renamed, so a failed run leaves no half table.
void writeLabels(const fs::path& file, const std::vector<store::LabelBlock>& blocks) {
  // For example, SOCTEXTO.DBF is built as SOCTEXTO.NEW.
  const fs::path partial = fs::path(file).replace_extension(".NEW");
  platform::Table::create(partial, store::textoFields());
  auto table = platform::Table::open(partial);
  // Each text line becomes its own record under its block's key, so a block of three lines gives
  // three records with the same CLAVE.
  for (const auto& block : blocks) {
    for (const auto& line : block.lines) {
      table->appendBlank();
      table->put("CLAVE", block.key);
      table->put("TEXTO", line);
    }
  }
  table->unlockAll();
  // Releases the table object before the rename moves its file.
  table.reset();
  fs::rename(partial, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_tables <data folder> <dist folder>\n";
    return 2;
  }
  const fs::path data = argv[1];
  const fs::path dist = argv[2];
  std::vector<std::string> errors;
  const auto blocks = readLabels(data, errors);
  if (!errors.empty()) {
    for (const auto& e : errors) std::cerr << "make_tables: " << e << "\n";
    return 1;
  }
  // Any exception from creating or renaming ends the run with status 1; templates created before
  // the failure stay in place.
  try {
    fs::create_directories(dist);
    platform::Table::create(dist / "SOCEMPRE.RES", store::empreFields());
    platform::Table::create(dist / "SOCCARAC.RES", store::caracFields());
    platform::Table::create(dist / "SOCDATOS.RES", store::datosFields());
    writeLabels(dist / "SOCTEXTO.DBF", blocks);
  } catch (const std::exception& e) {
    std::cerr << "make_tables: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
