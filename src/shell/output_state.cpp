/*
 * Keeps the one report-output state in a function-local static and runs its form-text cursor.
 * setFormText installs a shared block of lines and puts the cursor before it. loadFormText reads a
 * block from the label table once per key and caches it. currentFormLine returns the line the
 * cursor stands on.
 */
#include "shell/output_state.h"

namespace mx::shell {

OutputState& outputState() {
  static OutputState state;
  return state;
}

void resetOutputState() {
  // Assigning a fresh value also empties the formBlocks cache, so the next loadFormText reads the
  // table again.
  outputState() = OutputState{};
}

void setFormText(std::vector<std::string> lines) {
  setFormText(std::make_shared<const std::vector<std::string>>(std::move(lines)));
}

void setFormText(std::shared_ptr<const std::vector<std::string>> lines) {
  OutputState& out = outputState();
  out.formText = std::move(lines);
  out.formLine = -1;
}

void loadFormText(platform::WorkAreas& areas, std::string_view key) {
  OutputState& out = outputState();
  if (const auto known = out.formBlocks.find(key); known != out.formBlocks.end()) {
    setFormText(known->second);
    return;
  }
  const int remembered = areas.currentSlot();
  platform::Table& texts = areas["TEXTO"];
  std::vector<std::string> lines;
  if (texts.seek(key)) {
    while (!texts.eof() && texts.getText("CLAVE") == key) {
      lines.push_back(texts.getText("TEXTO"));
      texts.skip(1);
    }
  }
  // The remembered work area is selected again even when the key was not found, so the caller's
  // current table is unchanged.
  areas.select(remembered);
  auto block = std::make_shared<const std::vector<std::string>>(std::move(lines));
  // A key with no records caches an empty block, so every currentFormLine read from it is "".
  out.formBlocks.emplace(std::string(key), block);
  setFormText(std::move(block));
}

const std::string& currentFormLine() {
  static const std::string kNone;
  const OutputState& out = outputState();
  if (!out.formText || out.formLine < 0 ||
      out.formLine >= static_cast<int>(out.formText->size()))
    return kNone;
  return (*out.formText)[static_cast<std::size_t>(out.formLine)];
}

}  // namespace mx::shell
