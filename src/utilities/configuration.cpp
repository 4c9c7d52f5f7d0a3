// Option 3 of the maintenance menu: sound, confirm mode, cursor shape, colour and the viewer
// program, taking effect as soon as they change and saved in the settings file on leaving,
// with the marker file kept in line with MMEMSOLO1.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "platform/table_error.h"
#include "shell/colors.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/main_screen.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "shell/warning.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "utilities/maintenance.h"

namespace mx::util {
namespace fs = std::filesystem;
using namespace platform::literals;

namespace {
// Written again by apply, because rebuilding the main screen clears the title.
constexpr std::string_view kTitle = " 3.3.- CONFIGURACIONES ";
// MMEMAVISO holds this bell character when sounds are on and an empty text when they are off;
// current() turns it into "+" or "-".
constexpr std::string_view kBell = "\x07";
// The viewer path is padded to this width so that it fills its entry field.
constexpr int kViewerWidth = 39;

// The values the screen edits, as its fields hold them.
struct Choices {
  std::string sound;
  std::string confirm;
  int cursor = 1;
  std::string color;
  std::string viewer;

  // configure compares the choices before and after runForm with this to tell whether anything was
  // edited.
  bool operator==(const Choices&) const = default;
};

Choices current() {
  const store::Settings& s = store::settings();
  Choices c;
  c.sound = s.text("MMEMAVISO") == kBell ? "+" : "-";
  c.confirm = s.text("MMEMCONFIR").substr(0, 1);
  const double cursor = store::runState().MCURSOR;
  // A stored cursor outside 1..4 is shown as 1. Confirm and colour keep only the first character
  // of their settings.
  c.cursor = cursor >= 1 && cursor <= 4 ? static_cast<int>(cursor) : 1;
  c.color = s.text("MMEMCOLOR").substr(0, 1);
  c.viewer = s.text("MMEMDIRWIN");
  c.viewer.resize(kViewerWidth, ' ');
  return c;
}

// The width a numeric setting was stored with, kept when it is written again.
int widthOf(std::string_view name, int fallback) {
  // The first stored variable with that name and a positive width decides; otherwise fallback is
  // used.
  for (const platform::MemVar& v : store::settings().vars())
    if (v.name == name && v.width > 0) return v.width;
  return fallback;
}

void setText(std::string_view name, const std::string& value) {
  store::Settings& s = store::settings();
  // A setting is written only when its text differs, so unchanged choices leave it as it is.
  if (s.text(name) != value) s.setText(name, value);
}

// The choices take effect at once: settings, confirm mode, cursor, colours and the main screen.
void apply(Choices& c) {
  auto& con = platform::console();
  store::Settings& s = store::settings();
  store::RunState& run = store::runState();
  // The page length of the run (MLONG) is written back into MMEMPAGINA whenever the two differ,
  // with that setting's stored width or 3.
  if (s.number("MMEMPAGINA") != run.MLONG)
    s.setNumber("MMEMPAGINA", run.MLONG, widthOf("MMEMPAGINA", 3));
  setText("MMEMAVISO", c.sound == "+" ? std::string(kBell) : std::string());
  setText("MMEMCONFIR", c.confirm);
  shell::setConfirm(c.confirm == "+");
  run.MCURSOR = c.cursor;
  // The cursor shape is set after run.MCURSOR so that it is built from the new choice.
  con.setCursorShape(shell::cursorShape(run.MCURSOR));
  // Without a colour console, the choice is forced to "-" before it is stored. Because c is
  // changed here, the caller sees it differ from what the user typed.
  if (!con.hasColor()) c.color = "-";
  setText("MMEMCOLOR", c.color);
  shell::setColorMode(c.color == "+");
  setText("MMEMDIRWIN", c.viewer);
  shell::buildMainScreen();
  shell::F_CENTRA(3, 1, 78, kTitle);
}

bool plusOrMinus(const std::string& value) {
  return shell::F_MENU(value, "+-");
}

// The labels are written on every pass, and each of the four one-character fields is accepted only
// while its check holds: "+" or "-" (through F_MENU), or a cursor of 1 to 4.
void placeFields(Choices& c) {
  auto& con = platform::console();
  con.write(7, 11, "Avisos Sonoros     :    (+/-)");
  con.write(8, 11, "Confirmar Entradas :    (+/-)");
  con.write(9, 11, "Tipo de Cursor     :    (1='_'/2='▄'/3='█'/4='▀')"_cp);
  con.write(10, 11, "Monitor en Color   :    (+/-)");
  con.write(12, 11, "Datos de visor del");
  con.write(13, 11, "Programa de Windows");
  con.write(14, 11, "\\Ruta\\Programa Win.:");
  shell::F_GET(7, 32, shell::Var("MSONIDO", c.sound), "#", {},
               [&c] { return plusOrMinus(c.sound); });
  shell::F_GET(8, 32, shell::Var("MMEMCONFIR", c.confirm), "#", {},
               [&c] { return plusOrMinus(c.confirm); });
  shell::F_GET(9, 32, shell::Var("MCURSOR", c.cursor), "9", {},
               [&c] { return c.cursor >= 1 && c.cursor <= 4; });
  shell::F_GET(10, 32, shell::Var("MMEMCOLOR", c.color), "#", {},
               [&c] { return plusOrMinus(c.color); });
  shell::F_GET(14, 32, shell::Var("MMEMDIRWIN", c.viewer), "@!");
}

// The settings and marker files live in the folder of the EMPRE table.
fs::path workFolder() {
  return store::areas().slot(store::kSlotEmpre)->path().parent_path();
}
}  // namespace

// With MMEMSOLO1 off, the marker is removed if present, and the result is false only when checking
// or removing reports an error. With it on, an existing marker is enough; otherwise the bytes of
// SOCSOLO1.NEG are written as SOCSOLO1.POS. The result is false when NEG cannot be read or the
// write throws a TableError.
bool syncMarkerFile(const fs::path& folder) {
  const fs::path marker = platform::findNoCase(folder, "SOCSOLO1.POS");
  std::error_code ec;
  const bool present = fs::exists(marker, ec);
  if (!store::settings().on("MMEMSOLO1")) {
    if (present) fs::remove(marker, ec);
    return !ec;
  }
  if (present) return true;
  const platform::FileBytes original = platform::readRegularFile(
      platform::findNoCase(folder, "SOCSOLO1.NEG"), platform::kMaxMemFileSize);
  if (!original) return false;
  try {
    platform::replaceFile(marker, original.bytes);
  } catch (const platform::TableError&) {
    return false;
  }
  return true;
}

void configure() {
  auto& con = platform::console();
  store::Settings& s = store::settings();
  Choices c = current();
  bool showOnly = true;
  con.restore(store::runState().MPANTAMENU);
  shell::F_CENTRA(3, 1, 78, kTitle);
  // Fields are first shown without editing; answering "+" at the prompt opens them for editing. An
  // edit applies the choices and shows them again unedited before asking. Any other outcome of the
  // prompt leads to saving.
  for (;;) {
    placeFields(c);
    if (showOnly) {
      shell::discardForm();
      showOnly = false;
    } else {
      const Choices before = c;
      shell::runForm();
      if (!(c == before)) {
        apply(c);
        showOnly = true;
        continue;
      }
    }
    if (shell::messagePrompt("¿ CORRECTO ?  [ ]  [+] Revisar"_cp, 19, " +") &&
        shell::shellState().MOPCION == "+") {
      shell::clearMessageLine();
      continue;
    }
    // The cursor setting is stored only on leaving, with its stored width or 1.
    s.setNumber("MMEMCURSOR", c.cursor, widthOf("MMEMCURSOR", 1));
    const fs::path folder = workFolder();
    // Both the save and the marker sync run even when the other fails; when both fail, the message
    // names the settings file.
    const bool saved = s.save(platform::findNoCase(folder, "SOCMEMOR.MEM"));
    const bool marked = syncMarkerFile(folder);
    if (!saved || !marked) {
      shell::warningSignal();
      shell::clearMessageLine();
      shell::writeMessage(!saved
                              ? "¡ No se puede grabar el fichero SOCMEMOR.MEM ! Pulse una tecla"_cp
                              : "¡ No se puede crear el fichero SOCSOLO1.POS ! Pulse una tecla"_cp);
      con.readKey();
    }
    shell::clearMessageLine();
    return;
  }
}

}  // namespace mx::util
