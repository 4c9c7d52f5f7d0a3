/*
 * F_TITULO reads one block of the text table in slot kSlotTexto and draws it. At the end it
 * selects again the slot that was current before.
 */
#include "shell/titled_page.h"

#include <string>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/colors.h"
#include "shell/frames.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::shell {
using namespace platform::literals;

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool F_TITULO(std::string_view key) {
  auto& areas = store::areas();
  const int remembered = areas.currentSlot();
  areas.select(store::kSlotTexto);
  auto& texto = areas.current();
  if (key == "NO")
    texto.skip(1);
  else
    texto.seek(key);

  auto& con = platform::console();
  useTitleColor();
  const std::string_view shade = "░"_cp;
  con.fill(3, 1, 3, 78, static_cast<unsigned char>(shade[0]));
  F_CENTRA(3, 1, 78, " " + trimmed(texto.getText("TEXTO")) + " ");

  // The two skips pass the title and the unshown record. Each later row skips once, so the 17 rows
  // end on the block's 19th record, where the next "NO" starts.
  texto.skip(2);
  for (int row = 5; row <= 21; ++row) {
    if (row > 5) texto.skip(1);
    con.write(row, 1, texto.getText("TEXTO"));
  }
  areas.select(remembered);
  return true;
}

}  // namespace mx::shell
