/*
 * Builds the company's submission file in memory and writes it to disk. pageList picks the pages
 * for a choice, each with an optional condition and a field table. submissionBytes assembles the
 * whole text: the opening envelope, one record per sheet of each page that is written, then the
 * closing tag. writeSubmissionFile only touches the disk once that text is complete. F_CREAFICH
 * gathers the company record, its sections, the working set and the run date into a PageData and
 * sends it down that path. The failures it checks come back as false with a message in code page
 * 850.
 */
#include "taxoutput/submission_file.h"

#include <cstdio>
#include <system_error>

#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "platform/table_error.h"
#include "shell/submission_encoders.h"
#include "store/load_declaration.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "taxoutput/submission_pages.h"

namespace mx::taxoutput {

namespace fs = std::filesystem;
using namespace platform::literals;
using shell::PageData;

namespace {

constexpr std::string_view kModelTag = "200";
constexpr std::string_view kPeriodTag = "020190A0000>";
constexpr std::string_view kPageOpen = "<T200";
constexpr std::string_view kPageClose = "</T200";

// A flag counts as set only when its text starts with '+'; an empty or blank flag reads as off.
bool flagOn(std::string_view flag) {
  return flag.starts_with('+');
}

// Reads the n-th deduction flag counting from 1, so deduction(d, 1) checks M_REGDEDU[0]; n must be
// at least 1 and within the array.
bool deduction(const PageData& d, int n) {
  return flagOn(d.ws().M_REGDEDU[static_cast<std::size_t>(n - 1)]);
}

// Drops trailing blanks from a page code for messages, so "1 " shows as "1" while "4B" stays as it
// is.
std::string pageName(std::string_view code) {
  std::string name(code);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

std::string submissionName(int company) {
  char buf[16];
  // %03d pads to three digits but never cuts, so company 1234 gives the 13-character
  // "200191234.SOC", which still fits the buffer.
  std::snprintf(buf, sizeof buf, "20019%03d.SOC", company);
  return buf;
}

fs::path submissionPath(const fs::path& workFolder, int company) {
  fs::path folder = fs::absolute(workFolder).lexically_normal();
  // After normalising, a trailing separator leaves an empty filename, so the folder moves up to
  // its own name first. Without this, "C:/PROG/" would give "C:/PROG" as its parent and AEAT would
  // be looked for inside the working folder.
  if (folder.filename().empty()) folder = folder.parent_path();
  // The lookup starts in the parent of the working folder. For C:\PROG it looks for AEAT in C:\,
  // then 200 inside that, then the file name inside that.
  const fs::path aeat = platform::findNoCase(folder.parent_path(), "AEAT");
  const fs::path model = platform::findNoCase(aeat, "200");
  return platform::findNoCase(model, submissionName(company));
}

std::string fileReference(int company) {
  // Builds the backslash path from the drive root and lets encodeText cut it to the 20 characters
  // of the page 1 field.
  return shell::encodeText("\\AEAT\\200\\" + submissionName(company), 20);
}

std::vector<SubmissionPage> pageList(std::string_view choice) {
  // Only the exact two-character "E " adds pages 10 and 11; any other choice, "P " included, gives
  // the list without them.
  const bool equity = choice == "E ";
  std::vector<SubmissionPage> pages = {
      {"1 ", "01000>", 198, nullptr, &kPage1}, {"2 ", "02000>", 200, nullptr, &kPage2},
      {"3 ", "03000>", 200, nullptr, &kPage3}, {"4 ", "04000>", 200, nullptr, &kPage4},
      {"5 ", "05000>", 200, nullptr, &kPage5}, {"6 ", "06000>", 200, nullptr, &kPage6},
      {"7 ", "07000>", 200, nullptr, &kPage7}, {"8 ", "08000>", 200, nullptr, &kPage8},
  };
  // The equity pages are appended right after page 8, so they sit between page 8 and page 12 in
  // the file.
  if (equity) {
    pages.push_back({"10", "10000>", 200, nullptr, &kPage10});
    pages.push_back({"11", "11000>", 200, nullptr, &kPage11});
  }
  // Pages with a null condition are always written; the others are tested against the data when
  // the file is built. Page 1 ends with 198 blanks and page 26 with 115; every other page ends
  // with 200.
  const std::vector<SubmissionPage> rest = {
      {"12", "12000>", 200, nullptr, &kPage12},
      {"13", "13000>", 200, nullptr, &kPage13},
      {"14", "14000>", 200, nullptr, &kPage14},
      {"4B", "14B00>", 200, nullptr, &kPage4B},
      {"15", "15000>", 200, [](const PageData& d) { return deduction(d, 1); }, &kPage15},
      {"16", "16000>", 200, [](const PageData& d) { return deduction(d, 2); }, &kPage16},
      {"6B", "16B00>", 200, [](const PageData& d) { return deduction(d, 3); }, &kPage6B},
      {"17", "17000>", 200, [](const PageData& d) { return deduction(d, 4); }, &kPage17},
      {"18", "18000>", 200, [](const PageData& d) { return deduction(d, 5); }, &kPage18},
      {"8B", "18B00>", 200, [](const PageData& d) { return deduction(d, 6); }, &kPage8B},
      {"19", "19000>", 200, nullptr, &kPage19},
      {"20", "20000>", 200, nullptr, &kPage20},
      {"2B", "20B00>", 200, [](const PageData& d) { return deduction(d, 7); }, &kPage2B},
      {"21", "21000>", 200, [](const PageData& d) { return flagOn(d.ws().M_REGGRUPO); }, &kPage21},
      {"22", "22000>", 200,
       [](const PageData& d) { return d.ws().M_REGTRIBU == "4" || flagOn(d.ws().M_RESERCAN); },
       &kPage22},
      {"23", "23000>", 200, [](const PageData& d) { return flagOn(d.ws().M_REGFUSIO); }, &kPage23},
      {"24", "24000>", 200, [](const PageData& d) { return d.ws().M_REGTRIBU == "3"; }, &kPage24},
      {"26", "26000>", 115, [](const PageData& d) { return flagOn(d.ws().M_REGCONJU); }, &kPage26},
      {"D ", "DID00>", 200, nullptr, &kPageD},
  };
  pages.insert(pages.end(), rest.begin(), rest.end());
  return pages;
}

std::string fileOpening() {
  // With the header's constants, the auxiliary record holds 70 blanks, the four-character version,
  // 4 blanks, the nine-character tax number and 213 blanks. That makes 300 characters between
  // <AUX> and </AUX>.
  std::string out = "<T";
  out += kModelTag;
  out += kPeriodTag;
  out += "<AUX>";
  out += shell::blanks(70);
  out += kProgramVersion;
  out += shell::blanks(4);
  out += kDeveloperNif;
  out += shell::blanks(213);
  out += "</AUX>";
  return out;
}

std::string fileClosing() {
  // Repeats the model and period tags of the opening after "</T", so the envelope closes with the
  // tag it opened.
  std::string out = "</T";
  out += kModelTag;
  out += kPeriodTag;
  return out;
}

bool submissionBytes(std::span<const SubmissionPage> pages, PageData& data, std::string& bytes,
                     std::string& failure) {
  // Everything is built in `out` and only moved into `bytes` on success, so a failure part way
  // leaves no partial text behind.
  std::string out = fileOpening();
  for (const SubmissionPage& page : pages) {
    // A page whose condition fails is skipped before its layout is checked, so a missing table
    // only matters for pages that would be written.
    if (page.written && !page.written(data)) continue;
    if (!page.table) {
      failure = std::string("¡ Falta el formato de la página "_cp) + pageName(page.code) + " !";
      bytes.clear();
      return false;
    }
    // The sheet count is reset to 1 for each page, and the loop bound is reread on every pass. A
    // page that raises data.sheets while it is being filled therefore gets further records, each
    // marked 'C' instead of a blank.
    data.sheets = 1;
    for (data.sheet = 1; data.sheet <= data.sheets; ++data.sheet) {
      out += kPageOpen;
      out += page.tag;
      // "<T200", the six-character tag and this indicator take 12 characters, so the body begins
      // at position 13 of the record.
      out += data.sheet == 1 ? ' ' : 'C';
      // fillPage returns the first field whose value does not fit. The message names the page, the
      // field's position and its width, for example a value at position 30 that is wider than 17.
      if (const auto overflow = shell::fillPage(*page.table, data, out)) {
        failure = std::string("¡ Página "_cp) + pageName(page.code) +
                  std::string(", posición "_cp) + std::to_string(overflow->position) + ": " +
                  overflow->value + " no cabe en " + std::to_string(overflow->width) + " !";
        bytes.clear();
        return false;
      }
      out += shell::blanks(page.trailer);
      out += kPageClose;
      out += page.tag;
    }
  }
  out += fileClosing();
  bytes = std::move(out);
  return true;
}

bool writeSubmissionFile(const fs::path& file, std::span<const SubmissionPage> pages,
                         PageData& data, std::string& failure) {
  std::string bytes;
  // The bytes are made before the folder is touched, so a layout or overflow error creates no
  // folder and leaves any earlier file as it was.
  if (!submissionBytes(pages, data, bytes, failure)) return false;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    // The folder as seen from the drive root, short enough for the message line.
    const fs::path folder = file.parent_path();
    failure = std::string("¡ No se puede crear la carpeta "_cp) +
              (folder.parent_path().filename() / folder.filename()).string() + " !";
    return false;
  }
  try {
    // Only a TableError from the replacement becomes a message here; the folder error above is
    // reported through the error code instead.
    platform::replaceFile(file, bytes);
  } catch (const platform::TableError& e) {
    failure = std::string("¡ No se puede escribir "_cp) + e.what() + " !";
    return false;
  }
  return true;
}

// Reads whichever record empre is positioned on; F_CREAFICH seeks the company before calling it.
shell::CompanyFields companyFields(const platform::Table& empre) {
  shell::CompanyFields c;
  c.NIF = empre.getText("NIF");
  c.NOMBRE = empre.getText("NOMBRE");
  c.PERIODO = empre.getText("PERIODO");
  c.CNAE = empre.getText("CNAE");
  c.TELEFONO = empre.getText("TELEFONO");
  c.PERINI = empre.getDate("PERINI");
  c.PERFIN = empre.getDate("PERFIN");
  return c;
}

bool F_CREAFICH(std::string_view choice, std::string& failure) {
  const auto pages = pageList(choice);
  return F_CREAFICH(choice, pages, failure);
}

bool F_CREAFICH(std::string_view choice, std::span<const SubmissionPage> pages,
                std::string& failure) {
  platform::WorkAreas& areas = store::areas();
  const store::RunState& run = store::runState();
  platform::Table& empre = *areas.slot(store::kSlotEmpre);
  // The company number is the seek key; if no record matches, nothing is built or written.
  if (!empre.seek(static_cast<double>(run.MNUMERO))) {
    failure = std::string("¡ No existe la empresa "_cp) + std::to_string(run.MNUMERO) + " !";
    return false;
  }
  // Sections come from the tables in the kSlotDatos and kSlotCarac work areas, limited to the
  // company in work.
  store::TableSectionSource sections(*areas.slot(store::kSlotDatos), *areas.slot(store::kSlotCarac),
                                     run.MNUMERO);
  PageData data(store::workingSet(), sections);
  data.company = companyFields(empre);
  data.choice = std::string(choice);
  data.today = run.MFECHA;
  // The page 1 reference is filled only when MMEMREFER is on; otherwise data.reference keeps the
  // value PageData was built with.
  if (store::settings().on("MMEMREFER")) data.reference = fileReference(run.MNUMERO);
  // The path is worked out from the current folder at the moment of writing, in the same way the
  // screen works it out for its PREPARANDO line.
  return writeSubmissionFile(submissionPath(fs::current_path(), run.MNUMERO), pages, data, failure);
}

}  // namespace mx::taxoutput
