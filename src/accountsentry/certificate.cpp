/*
 * Edits the board certificate of the company in work. boardCertificate loads the first CJ record,
 * or a default head from the company's municipality, the meeting date from CE and the stored
 * lines, and proposes the result lines. It then shows the model table and asks for a model from 1
 * to 8. layOut writes that model's labels and returns its fields, which one entry-screen group
 * edits in order. saveCertificate writes the meeting date back into CE, rebuilds CJ from the head
 * and the model's lines, and calls notesChanged. All edits go to a Copies value, so nothing is
 * stored until a save.
 */
#include "accountsentry/certificate.h"

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "accountsentry/accounts_menu.h"
#include "accountsentry/certificate_record.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/table.h"
#include "shell/entry_screen.h"
#include "shell/fields.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/picture.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "shell/warning.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace mx::accountsentry {
using namespace platform::literals;

namespace {
// Column of the 60-character free-text lines: results, convening and minutes.
constexpr int kLineCol = 5;
// The first record and the four lines that may follow it.
constexpr int kStoredRecords = 5;

// Indexed by model - 1, so answer '1' shows the C1 heading; the text is converted to CP850 when
// written.
constexpr std::array<std::string_view, 8> kHeadings = {
    "Modelo C1 : S.A./S.L. Junta Universal Sin Auditoría",
    "Modelo C2 : S.A./S.L. Junta Universal Con Auditoría",
    "Modelo C3 : Sociedad Anónima Junta Convocada Sin Auditoría",
    "Modelo C4 : Sociedad Anónima Junta Convocada Con Auditoría",
    "Modelo C5 : Sociedad Limitada Junta Convocada Sin Auditoría",
    "Modelo C6 : Sociedad Limitada Junta Convocada Con Auditoría",
    "Modelo C7 : Sociedad Unipersonal              Sin Auditoría",
    "Modelo C8 : Sociedad Unipersonal              Con Auditoría",
};

// Same order as kHeadings, so the digit typed picks the row of the same C number.
constexpr std::array<std::string_view, 8> kModelRows = {
    " C1  S.A./S.L.  UNIVERSAL   NO", " C2  S.A./S.L.  UNIVERSAL   SI",
    " C3  ANONIMA    CONVOCADA   NO", " C4  ANONIMA    CONVOCADA   SI",
    " C5  LIMITADA   CONVOCADA   NO", " C6  LIMITADA   CONVOCADA   SI",
    " C7  UNIPERSONAL            NO", " C8  UNIPERSONAL            SI",
};

// Everything the screen edits, as working copies.
struct Copies {
  CertificateHead head;
  platform::Date meeting;
  // convening is saved only for models 5 and 6, minutes1 and minutes2 only for models 3 and 4.
  std::string result1, result2, convening, minutes1, minutes2;
};

// One edited position: the screen place, the named variable bound to a Copies member, its picture
// ("" for dates, "999" for numbers, all '!' for text) and an optional check.
struct Field {
  int row, col;
  shell::Var var;
  std::string picture;
  shell::Condition valid;
};

std::string capitals(std::size_t width) {
  return std::string(width, '!');
}

std::string line60(std::string text) {
  text.resize(kCertificateLineWidth, ' ');
  return text;
}

// The check keeps a reference to the edited int and reads it when the check runs, so that int (a
// Copies member in boardCertificate) must outlive the condition. A value of 101 signals a warning
// and is refused.
shell::Condition atMost100(const int& value) {
  return [&value] {
    if (value <= 100) return true;
    shell::warningSignal();
    return false;
  };
}

// The model table in its frame; the caller keeps what it covers and puts it back.
void drawModelTable() {
  auto& con = platform::console();
  // Rows 7 to 22, columns 38 to 79: the rectangle boardCertificate saves before calling this and
  // restores after the answer.
  shell::drawFrame(7, 38, 22, 79, shell::shellState().MMARCO + std::string(" "));
  shell::F_CENTRA(7, 39, 78, " TABLA DE MODELOS ");
  con.write(11, 40, "TIPO SOCIEDAD   JUNTA       AUDITORIA");
  for (std::size_t i = 0; i < kModelRows.size(); ++i)
    con.write(13 + static_cast<int>(i), 40, std::string(kModelRows[i]));
}

// Writes the labels of the model's blocks and returns its fields, in the order edited.
std::vector<Field> layOut(int model, Copies& c) {
  auto& con = platform::console();
  const bool called = model >= 3 && model <= 6;
  const bool anonymous = model == 3 || model == 4;
  const bool limited = model == 5 || model == 6;
  // Models 3 to 6 are called meetings, 3 and 4 anonymous, 5 and 6 limited, and even models
  // audited. So model 4 has every block, and model 7 has only the common ones.
  const bool audited = model % 2 == 0;
  CertificateHead& h = c.head;
  std::vector<Field> fields;
  // Model 4, having the most blocks, starts one row higher.
  int row = model == 4 ? 6 : 7;
  // label writes at the current row; the callers advance row themselves, by a field's row++ or a
  // bare ++row.
  const auto label = [&](int col, std::string_view text) {
    con.write(row, col, platform::toCp850(text));
  };

  con.write(5, 1, platform::toCp850(kHeadings[static_cast<std::size_t>(model - 1)]));
  label(1, "La Junta se celebró el          en");
  fields.push_back({row, 24, shell::Var("MFECHAJUN", c.meeting), "", {}});
  // The date and the place share a row; only this second push moves to the next one.
  fields.push_back({row++, 36, shell::Var("MLUGAR", h.place), capitals(15), {}});
  if (anonymous) {
    label(1, "Junta Ordinaria convocada mediante anuncios en :");
    ++row;
    label(1, "a) Diario :                 en fecha");
    fields.push_back({row, 13, shell::Var("MDIARIO", h.newspaper), capitals(15), {}});
    fields.push_back({row++, 38, shell::Var("MFECHADIA", h.noticeDate), "", {}});
    label(1, "b) Boletín Ofic.Rgtro.Merc.     \"");
    fields.push_back({row++, 38, shell::Var("MFECHABOL", h.gazetteDate), "", {}});
  }
  if (limited) {
    label(1, "Junta Ordinaria convocada mediante :");
    ++row;
    fields.push_back({row++, kLineCol, shell::Var("MCONVOCA", c.convening), capitals(60), {}});
  }
  if (anonymous) {
    label(1, "La Junta se celebro en  ª convocatoria");
    // The call is checked with F_MENU against the choices "12".
    fields.push_back({row++, 24, shell::Var("MCONVOCAT", h.call), "9",
                      [&h] { return shell::F_MENU(h.call, "12"); }});
  }
  if (called) {
    label(1, "Con ___ socios presentes = ___% de capital");
    fields.push_back({row, 5, shell::Var("MPRESENT", h.present), "999", {}});
    fields.push_back(
        {row++, 28, shell::Var("MPORPRES", h.presentPct), "999", atMost100(h.presentPct)});
    label(1, "Con ___ socios represen. = ___% de capital");
    fields.push_back({row, 5, shell::Var("MREPRESE", h.represented), "999", {}});
    fields.push_back(
        {row++, 28, shell::Var("MPORREPR", h.representedPct), "999", atMost100(h.representedPct)});
    label(1, "Acuerdos adoptados por el  ___% de capital concurrente");
    fields.push_back(
        {row++, 28, shell::Var("MPORACUE", h.approvedPct), "999", atMost100(h.approvedPct)});
  }
  if (audited) {
    label(1, "Informe de Auditores en hojas de la ___ a la ___");
    fields.push_back({row, 37, shell::Var("MHOJA1", h.auditFirst), "999", {}});
    fields.push_back({row++, 46, shell::Var("MHOJA2", h.auditLast), "999", {}});
  }
  label(1, "Aplicar el resultado en los siguientes términos :");
  ++row;
  fields.push_back({row++, kLineCol, shell::Var("MRESUL1", c.result1), capitals(60), {}});
  fields.push_back({row++, kLineCol, shell::Var("MRESUL2", c.result2), capitals(60), {}});
  if (anonymous) {
    label(1, "El acta de la Junta fué aprobada :");
    ++row;
    fields.push_back({row++, kLineCol, shell::Var("MACTA1", c.minutes1), capitals(60), {}});
    fields.push_back({row++, kLineCol, shell::Var("MACTA2", c.minutes2), capitals(60), {}});
  }
  label(1, "Certificación firmada en fecha :");
  // The last field keeps its row, as nothing is laid out below it.
  fields.push_back({row, 34, shell::Var("MFECHACER", h.signedOn), "", {}});
  return fields;
}

// CE keeps every position but the meeting date; CJ gets its first record, the two result
// lines and the model's own lines, records beyond them left as they are.
void saveCertificate(int company, int model, const Copies& c) {
  platform::Table& carac = store::areas()["CARAC"];
  const std::vector<std::string> ce = store::readText(carac, company, "CE", 1);
  // withMeetingDate keeps every other position of the CE record and pads it when short.
  store::writeText(carac, company, "CE", {withMeetingDate(ce[0], c.meeting)});
  CertificateHead head = c.head;
  // The chosen model replaces whatever head was loaded, as the digit '1' to '8'.
  head.model = static_cast<char>('0' + model);
  // Records go in this order: head, the two result lines, then the convening line (models 5 and 6)
  // or the two minutes lines (models 3 and 4). So model 4 writes 5 records and model 1 writes 3.
  std::vector<std::string> lines = {encodeHead(head), line60(c.result1), line60(c.result2)};
  if (model == 5 || model == 6) lines.push_back(line60(c.convening));
  if (model == 3 || model == 4) {
    lines.push_back(line60(c.minutes1));
    lines.push_back(line60(c.minutes2));
  }
  store::writeText(carac, company, "CJ", lines);
  notesChanged();
}

// Blank when the company's record is not found.
std::string municipality(int company) {
  platform::Table& empre = store::areas()["EMPRE"];
  // The company table is indexed on the company number, a numeric key (not an amount).
  return empre.seek(static_cast<double>(company)) ? empre.getText("MUNIC") : std::string();
}
}  // namespace

void boardCertificate() {
  auto& con = platform::console();
  const int company = store::runState().MNUMERO;
  platform::Table& carac = store::areas()["CARAC"];

  Copies c;
  // The seek decides edit mode and whether the head is decoded or defaulted.
  const bool exists = carac.seek(store::sectionKey(company, "CJ"));
  // Five records are read for every company; the lines below index stored[1] to stored[4].
  const std::vector<std::string> stored = store::readText(carac, company, "CJ", kStoredRecords);
  c.head = exists ? decodeHead(stored[0]) : defaultHead(municipality(company));
  // Blank for a new certificate, so any model chosen counts as changed.
  const char storedModel = exists ? c.head.model : ' ';
  c.meeting = defaultMeetingDate();
  // The date is taken from positions 18 to 25 of CE. Text that does not parse gives the empty
  // date, not the default.
  if (carac.seek(store::sectionKey(company, "CE")))
    c.meeting =
        shell::parseDate(store::readText(carac, company, "CE", 1)[0].substr(kMeetingDateOffset, 8))
            .value_or(platform::Date());
  // A_PASI1[9] is passed as the year's result; the stored first line decides between the profit
  // text and the reference to the notes.
  std::tie(c.result1, c.result2) = proposedResultLines(store::workingSet().A_PASI1[9], stored[1]);
  // Record 4 is the convening line for models 5 and 6 and the first minutes line for 3 and 4, so
  // both copies start from it and only the one the model uses is saved.
  c.convening = line60(stored[3]);
  c.minutes1 = line60(stored[3]);
  c.minutes2 = line60(stored[4]);

  shell::F_CENTRA(3, 1, 78, " 1.6.3.- CERTIFICACION DE JUNTA ");
  const platform::SavedRect under = con.save(7, 38, 22, 79);
  drawModelTable();
  const bool chosen = shell::messagePrompt("¿ MODELO ? [C ]   [-] Salir"_cp, 17, "12345678-");
  con.restore(under);
  shell::clearMessageLine();
  // With no model chosen, nothing is drawn or saved.
  if (!chosen) return;
  const char answer = shell::shellState().MOPCION.front();
  // Turns '1'..'8' into 1..8, the model number layOut and kHeadings expect.
  const int model = answer - '0';
  const bool modelChanged = answer != storedModel;

  const std::vector<Field> fields = layOut(model, c);
  shell::EntryScreen screen;
  screen.startEditing = !exists;
  // A single group: every field is read in layOut order, each with F_WHEN(0, "") as its
  // when-clause.
  screen.groups = {[&fields] {
    for (const Field& f : fields)
      shell::F_GET(
          f.row, f.col, f.var, f.picture, [] { return shell::F_WHEN(0, ""); }, f.valid);
  }};
  screen.save = [&] { saveCertificate(company, model, c); };
  const shell::ScreenResult result = shell::runEntryScreen(screen);
  // A new model is stored even when accepted without editing. For example, choosing C4 over a
  // stored C1 rewrites CJ with the model-4 lines.
  if (result.accepted && !result.saved && modelChanged) saveCertificate(company, model, c);
}

}  // namespace mx::accountsentry
