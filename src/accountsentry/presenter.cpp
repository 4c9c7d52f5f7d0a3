/*
 * Edits the presenter's details kept in the settings store on one entry screen. Each of the nine
 * items gives a settings variable, a width, the position of its label and a picture, and its field
 * starts one column after the label. Values are read padded or cut to their width. On save they
 * are written back and the settings file is saved, but only when at least one value differs from
 * what is stored.
 */
#include "accountsentry/presenter.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/entry_screen.h"
#include "shell/fields.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/warning.h"
#include "store/settings.h"

namespace mx::accountsentry {
using namespace platform::literals;

namespace {
struct Item {
  std::string_view var;
  std::size_t width;
  int row, labelCol;
  std::string_view label;
  std::string_view picture;  // "" for the capitals of the width; "*" for no picture
};

// In the order the fields are edited.
constexpr std::array<Item, 9> kItems = {{
    {"MMEMPRENOM", 40, 7, 10, "Nombre    :", ""},
    {"MMEMPRENIF", 9, 7, 63, "NIF :", ""},
    {"MMEMPREDIR", 30, 9, 10, "Domicilio :", ""},
    {"MMEMPRENUM", 4, 9, 54, "Número   :", ""},
    {"MMEMPREMUN", 30, 11, 10, "Municipio :", ""},
    {"MMEMPRECOD", 5, 11, 54, "C.Postal :", "99999"},
    {"MMEMPREPRO", 20, 13, 10, "Provincia :", ""},
    {"MMEMPRETEL", 9, 13, 54, "Teléfono :", "999999999"},
    {"MMEMPRECOR", 50, 15, 10, "C.Electró.:", "*"},
}};

// Padding or cutting to the width makes the save's comparison with the edited value a same-width
// comparison.
std::string stored(const Item& item) {
  std::string value = store::settings().text(item.var);
  value.resize(item.width, ' ');
  return value;
}
}  // namespace

void presenterData(const std::filesystem::path& settingsFile) {
  auto& con = platform::console();
  shell::F_CENTRA(3, 1, 78, " 1.6.4.- DATOS PRESENTANTE PARA INSTANCIA DE CUENTAS ");
  con.write(5, 10, "DATOS DEL PRESENTADOR :");
  std::array<std::string, kItems.size()> values;
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    const Item& item = kItems[i];
    con.write(item.row, item.labelCol, platform::toCp850(item.label));
    values[i] = stored(item);
  }

  shell::EntryScreen screen;
  // Editing starts at once while the name is empty or all blanks.
  screen.startEditing =
      store::settings().text("MMEMPRENOM").find_first_not_of(' ') == std::string::npos;
  screen.groups = {[&values] {
    for (std::size_t i = 0; i < kItems.size(); ++i) {
      const Item& item = kItems[i];
      // The label is measured after conversion to CP850, a single-byte code page, so accented
      // labels count one column per character.
      const int col = item.labelCol + static_cast<int>(platform::toCp850(item.label).size()) + 1;
      // A blank picture becomes one '!' per character of the width, and "*" becomes no picture at
      // all.
      const std::string picture = item.picture.empty()  ? std::string(item.width, '!')
                                  : item.picture == "*" ? std::string()
                                                        : std::string(item.picture);
      shell::F_GET(item.row, col, shell::Var(std::string(item.var), values[i]), picture,
                   [] { return shell::F_WHEN(0, ""); });
    }
  }};
  screen.save = [&] {
    bool changed = false;
    for (std::size_t i = 0; i < kItems.size(); ++i)
      changed = changed || values[i] != stored(kItems[i]);
    // With nothing changed, neither the settings nor the file are touched.
    if (!changed) return;
    store::Settings& s = store::settings();
    for (std::size_t i = 0; i < kItems.size(); ++i) s.setText(kItems[i].var, values[i]);
    // Written back as it is; "+" when the settings never had it.
    if (!s.has("MMEMPRETIP")) s.setText("MMEMPRETIP", "+");
    // On a failed save the new values stay in the in-memory settings. The message waits for a key
    // before the screen goes on.
    if (!s.save(settingsFile)) {
      shell::warningSignal();
      shell::clearMessageLine();
      shell::writeMessage(
          "¡ No se puede grabar SOCMEMOR.MEM ! Los datos siguen en memoria . . ."_cp);
      con.readKey();
    }
  };
  shell::runEntryScreen(screen);
}

}  // namespace mx::accountsentry
