/*
 * Draws a titled label page from the TEXTO work area of the areas passed in. Before returning it
 * selects again the area that was current before.
 */
#include "shell/titulo.h"

#include <string>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/colors.h"
#include "shell/frames.h"

namespace mx::shell {
using platform::console;
using namespace platform::literals;

namespace {
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}  // namespace

bool F_TITULO(platform::WorkAreas& areas, std::string_view key) {
  const int remembered = areas.currentSlot();
  areas.select("TEXTO");
  platform::Table& texts = areas.current();
  if (key == "NO")
    texts.skip(1);
  else
    texts.seek(key);

  useTitleColor();
  std::string band;
  for (int i = 0; i < 78; ++i) band += "░"_cp;
  console().write(3, 1, band);
  F_CENTRA(3, 1, 78, " " + trimmed(texts.getText("TEXTO")) + " ");
  // Only the title band uses the title colour; the label lines are written in normal colour.
  useNormalColor();

  // Two skips pass the title and the unshown record. The 17 rows then end on the block's last
  // record, so a later "NO" lands on the next title.
  texts.skip(2);
  for (int row = 5; row <= 21; ++row) {
    if (row > 5) texts.skip(1);
    console().write(row, 1, texts.getText("TEXTO"));
  }
  areas.select(remembered);
  return true;
}

}  // namespace mx::shell
