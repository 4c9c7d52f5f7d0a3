/*
 * Builds the company's deposit data file in memory and writes it in one piece. `CUEN_XML`
 * positions the company table on the company number and copies the company fields, the presenter
 * settings, the text sections I2, I3 and I4, the first slot of the notes section M6 and the
 * working set into a `DepositData`. `writeDepositFile` then turns that data into bytes through
 * `depositBytes` and replaces the file. `depositBytes` writes the fixed header lines and then the
 * coded values in a fixed order: identification and staff, period, distribution, balance sheet,
 * profit and loss, and closing. A table error at any step becomes a failure message and a false
 * result.
 */
#include "accountsoutput/deposit_xml.h"

#include <cstdio>
#include <span>
#include <utility>

#include "accountsoutput/deposit_codes.h"
#include "accountsoutput/deposit_lines.h"
#include "platform/cp850.h"
#include "platform/replace_file.h"
#include "platform/table_error.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/settings.h"
#include "store/table_message.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::accountsoutput {
namespace fs = std::filesystem;
using namespace platform::literals;

namespace {

// Codes 8091001 to 8091010 hold the certifying administrators, so there can be at most ten of
// them.
constexpr int kMaxCertifying = 10;
// The presenter's mail address is always written 50 positions wide, padded with blanks.
constexpr std::size_t kMailWidth = 50;

// A staff figure: the number in a six-character text of an "I3" line, as an amount.
std::string staffValue(std::string_view line, std::size_t from) {
  // The six positions run from `from` to `from + 5`, so 15 reads positions 15 to 20. A zero figure
  // gives an empty text, and `F_XMLCOD` then writes no line.
  return amountValue(
      platform::Money::of(platform::Decimal::leading(positions(line, from, from + 5))));
}

// A staff figure of the current year and of the previous year.
struct StaffRow {
  // The current-year code; the previous-year code is derived from it by `previousYearCode`.
  int code;
  // On the second line the previous-year texts come before the current ones, so `previous` can be
  // smaller than `current`.
  std::size_t current, previous;  // first position of each six-character text
};
// First I3 line: code 4001 is read at 15 with its previous year (40019) at 21, and code 4002 at 27
// with 40029 at 33.
constexpr StaffRow kFirstLineStaff[] = {{4001, 15, 21}, {4002, 27, 33}};
// Second I3 line: for example, code 4010 is read at 31 and its previous year 40109 at 1.
constexpr StaffRow kSecondLineStaff[] = {
    {4010, 31, 1}, {4120, 37, 7}, {4121, 49, 19}, {4122, 43, 13}, {4123, 55, 25}};

// Each row gives two lines, the current year and then the previous year; either one is left out
// when its figure is zero.
void staff(std::string& out, std::string_view line, std::span<const StaffRow> rows) {
  for (const StaffRow& row : rows) {
    F_XMLCOD(out, row.code, staffValue(line, row.current));
    F_XMLCOD(out, previousYearCode(row.code), staffValue(line, row.previous));
  }
}

// Writes the company's identity, address, activity and staff figures, in the fixed code order.
void identification(std::string& out, const DepositData& d) {
  const DepositCompany& c = d.company;
  const std::string nif(trimmed(c.NIF));
  F_XMLCOD(out, 1010, textValue(nif));
  // The form of the company follows the first letter of the trimmed NIF: "B" gives 1012, "A" gives
  // 1011, and anything else, empty included, gives 1013. The value is always "1".
  F_XMLCOD(out, nif.starts_with('B') ? 1012 : nif.starts_with('A') ? 1011 : 1013, "1");
  F_XMLCOD(out, 1020, textValue(c.NOMBRE));
  std::string address;
  for (const std::string* part :
       {&c.CODIGVIA, &c.NOMBRVIA, &c.NUMERVIA, &c.ESCALVIA, &c.PISOVIA, &c.PUERTVIA}) {
    // A blank goes before every part except the first, even before a part that is blank.
    if (part != &c.CODIGVIA) address += ' ';
    address += trimmed(*part);
  }
  F_XMLCOD(out, 1022, textValue(address));
  F_XMLCOD(out, 1023, textValue(c.MUNIC));
  F_XMLCOD(out, 1024, textValue(c.CODIGPOS));
  // The first two positions of the postal code, so "28001" gives "28".
  F_XMLCOD(out, 1025, textValue(positions(c.CODIGPOS, 1, 2)));
  F_XMLCOD(out, 1031, textValue(c.TELEFONO));
  // The activity is the first 50 positions of the first I2 line; with no I2 lines there is no code
  // 2010.
  if (!d.I2.empty()) F_XMLCOD(out, 2010, textValue(positions(d.I2.front(), 1, 50)));
  F_XMLCOD(out, 2001, textValue(c.CNAE));
  // Staff figures are written only for the I3 lines that exist.
  if (d.I3.size() >= 1) staff(out, d.I3[0], kFirstLineStaff);
  if (d.I3.size() >= 2) staff(out, d.I3[1], kSecondLineStaff);
}

// Year, month and day of a date under the code followed by 1, 2 and 3; for the previous year
// the year is one less and each code is followed by 9 as well.
void dateParts(std::string& out, int code, platform::Date date, bool previousYear) {
  // With no date there is no part to write.
  if (date.empty()) return;
  // Only the year moves back one; the month and day stay as they are.
  const int parts[] = {date.year() - (previousYear ? 1 : 0), date.month(), date.day()};
  for (int i = 0; i < 3; ++i) {
    // Code 1102 gives 11021, 11022 and 11023; for the previous year these become 110219, 110229
    // and 110239.
    const std::int64_t part = code * 10 + i + 1;
    F_XMLCOD(out, previousYear ? previousYearCode(part) : part, wholeValue(parts[i]));
  }
}

void period(std::string& out, const DepositData& d) {
  const platform::Date start = d.company.PERINI, end = d.company.PERFIN;
  F_XMLCOD(out, 1102, dateValue(start));
  F_XMLCOD(out, 1101, dateValue(end));
  dateParts(out, 1102, start, false);
  dateParts(out, 1101, end, false);
  // The previous-year dates are written only when the period is exactly the calendar year 2019.
  // For example, the start 1.1.2019 gives 110219 with the value 2018.
  if (start == platform::Date::fromYmd(2019, 1, 1) &&
      end == platform::Date::fromYmd(2019, 12, 31)) {
    dateParts(out, 1102, start, true);
    dateParts(out, 1101, end, true);
  }
  // The remark joins the first 64 positions of the third I3 line and of the fourth, when present;
  // `textValue` trims only the two ends of the joined text.
  if (d.I3.size() >= 3) {
    std::string remark = positions(d.I3[2], 1, 64);
    if (d.I3.size() >= 4) remark += positions(d.I3[3], 1, 64);
    F_XMLCOD(out, 1903, textValue(remark));
  }
  // Code 1902 is always written, with the value "0".
  F_XMLCOD(out, 1902, "0");
}

void closing(std::string& out, const DepositData& d) {
  const DepositCompany& c = d.company;
  const DepositPresenter& p = d.presenter;
  const platform::Date end = c.PERFIN;
  // Day, month and year of the period's end, as separate whole numbers.
  if (!end.empty()) {
    F_XMLCOD(out, 8080030, wholeValue(end.day()));
    F_XMLCOD(out, 8080020, wholeValue(end.month()));
    F_XMLCOD(out, 8080190, wholeValue(end.year()));
  }
  // Seven fixed declarations, each with the value "1".
  for (const int code : {8080850, 8080851, 8080852, 8080855, 8080800, 8080811, 8080819})
    F_XMLCOD(out, code, "1");
  // The certifying administrators: the first line of each pair with "+" at position 49.
  int certifying = 0;
  // I4 holds its lines in pairs, so only every other line is tested. Codes are given in the order
  // found: if only the first and third pairs are marked, they get 8091001 and 8091002.
  for (std::size_t i = 0; i < d.I4.size() && certifying < kMaxCertifying; i += 2) {
    if (positions(d.I4[i], 49, 49) != "+") continue;
    // The administrator's name is at positions 11 to 45 of the marked line.
    F_XMLCOD(out, 8091001 + certifying, textValue(positions(d.I4[i], 11, 45)));
    ++certifying;
  }
  F_XMLCOD(out, 8081010, kDepositIdentification);
  F_XMLCOD(out, 8081201, textValue(p.MMEMPRENOM));
  F_XMLCOD(out, 8081202, textValue(p.MMEMPRENIF));
  // Street and number, each trimmed, with one blank between them.
  F_XMLCOD(
      out, 8081203,
      textValue(std::string(trimmed(p.MMEMPREDIR)) + " " + std::string(trimmed(p.MMEMPRENUM))));
  F_XMLCOD(out, 8081205, textValue(p.MMEMPRECOD));
  F_XMLCOD(out, 8081204, textValue(p.MMEMPREMUN));
  F_XMLCOD(out, 8081206, textValue(positions(p.MMEMPRECOD, 1, 2)));
  F_XMLCOD(out, 8081208, textValue(p.MMEMPRETEL));
  F_XMLCOD(out, 8081002, textValue(c.TOMO));
  F_XMLCOD(out, 8081003, textValue(c.FOLIO));
  F_XMLCOD(out, 8081004, textValue(c.HOJA));
  // The address as stored, at its full width and even when blank; only the signs that would
  // break the file are written as entities.
  F_XMLSIM(out, codedLine(8081209, entitiesOnly(positions(p.MMEMPRECOR, 1, kMailWidth))));
  // The reference is the first three characters of the trimmed NIF followed by the end date as
  // ddmmyy. For example, "B12345678" with 31.12.2019 gives "B12311219".
  std::string reference = positions(trimmed(c.NIF), 1, 3);
  if (!end.empty()) {
    char ddmmyy[40];
    // `year % 100` keeps two digits; the 40-byte buffer holds any three numbers of this form.
    std::snprintf(ddmmyy, sizeof ddmmyy, "%02d%02d%02d", end.day(), end.month(), end.year() % 100);
    reference += ddmmyy;
  }
  F_XMLCOD(out, 8081997, textValue(reference));
}

}  // namespace

// Step 2 leaves an empty line before `<Cabecera>`, `<Claves>`, `</Claves>` and `</Esquema>`.
std::string depositBytes(const DepositData& d) {
  std::string out;
  F_XMLSIM(out, R"(<?xml version="1.0" encoding="utf-8"?>)");
  F_XMLSIM(out, R"(<Esquema xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)");
  F_XMLSIM(out, "<Cabecera>", 2);
  // The CIF is kept exactly as stored, except for "&", "<" and ">", instead of being converted
  // like the other texts.
  F_XMLSIM(out, "<CIF>" + entitiesOnly(trimmed(d.company.NIF)) + "</CIF>");
  F_XMLSIM(out, "<RazonSocial>" + textValue(d.company.NOMBRE) + "</RazonSocial>");
  // The description is the first 20 positions of the name, converted. Only the trailing blanks are
  // removed, so leading blanks stay. An all-blank result gives npos, and npos + 1 erases from 0,
  // which leaves an empty text.
  std::string description = F_ALFAXML(positions(d.company.NOMBRE, 1, 20));
  description.erase(description.find_last_not_of(' ') + 1);
  F_XMLSIM(out, "<Descripcion>" + description + "</Descripcion>");
  F_XMLSIM(out, "<TipoCuestionario>Pymes</TipoCuestionario>");
  F_XMLSIM(out, "<IdiomaCuestionario>Castellano</IdiomaCuestionario>");
  F_XMLSIM(out, "<MemoriaNormalizada>False</MemoriaNormalizada>");
  // The year of the form is fixed.
  F_XMLSIM(out, "<Ejercicio>2019</Ejercicio>");
  F_XMLSIM(out, "</Cabecera>");
  F_XMLSIM(out, "<Claves>", 2);
  // The order of these calls is the order of the coded values in the file.
  identification(out, d);
  period(out, d);
  XMLDISTR(out, d.ws, d.notesCurrent, d.notesPrevious);
  XMLBALAN(out, d.ws);
  XMLRESUL(out, d.ws);
  closing(out, d);
  F_XMLSIM(out, "</Claves>", 2);
  F_XMLSIM(out, "</Esquema>", 2);
  return out;
}

// Only `TableError` is caught here; any other exception passes to the caller.
bool writeDepositFile(const fs::path& file, const DepositData& data, std::string& failure) {
  try {
    platform::replaceFile(file, depositBytes(data));
  } catch (const platform::TableError& e) {
    // The message is in code page 850 and wraps the error text between "¡" and "!".
    failure = std::string("¡ No se puede escribir "_cp) + e.what() + " !";
    return false;
  }
  return true;
}

bool CUEN_XML(const fs::path& file, std::string& failure) {
  try {
    platform::WorkAreas& areas = store::areas();
    const int company = store::runState().MNUMERO;
    platform::Table& empre = *areas.slot(store::kSlotEmpre);
    // The company table is indexed on the company number, a numeric key (not an amount).
    if (!empre.seek(static_cast<double>(company))) {
      failure = std::string("¡ No existe la empresa "_cp) + std::to_string(company) + " !";
      return false;
    }
    DepositData d;
    DepositCompany& c = d.company;
    // Each field is copied as stored, trailing blanks included; the trimming is done when the file
    // is built.
    for (auto [field, name] : {std::pair{&c.NIF, "NIF"},
                               {&c.NOMBRE, "NOMBRE"},
                               {&c.CODIGVIA, "CODIGVIA"},
                               {&c.NOMBRVIA, "NOMBRVIA"},
                               {&c.NUMERVIA, "NUMERVIA"},
                               {&c.ESCALVIA, "ESCALVIA"},
                               {&c.PISOVIA, "PISOVIA"},
                               {&c.PUERTVIA, "PUERTVIA"},
                               {&c.MUNIC, "MUNIC"},
                               {&c.CODIGPOS, "CODIGPOS"},
                               {&c.TELEFONO, "TELEFONO"},
                               {&c.CNAE, "CNAE"},
                               {&c.TOMO, "TOMO"},
                               {&c.FOLIO, "FOLIO"},
                               {&c.HOJA, "HOJA"}})
      *field = empre.getText(name);
    c.PERINI = empre.getDate("PERINI");
    c.PERFIN = empre.getDate("PERFIN");

    const store::Settings& s = store::settings();
    DepositPresenter& p = d.presenter;
    for (auto [field, name] : {std::pair{&p.MMEMPRENOM, "MMEMPRENOM"},
                               {&p.MMEMPRENIF, "MMEMPRENIF"},
                               {&p.MMEMPREDIR, "MMEMPREDIR"},
                               {&p.MMEMPRENUM, "MMEMPRENUM"},
                               {&p.MMEMPRECOD, "MMEMPRECOD"},
                               {&p.MMEMPREMUN, "MMEMPREMUN"},
                               {&p.MMEMPRETEL, "MMEMPRETEL"},
                               {&p.MMEMPRECOR, "MMEMPRECOR"}})
      *field = s.text(name);

    platform::Table& carac = *areas.slot(store::kSlotCarac);
    d.I2 = store::readList(carac, company, "I2");
    d.I3 = store::readList(carac, company, "I3");
    d.I4 = store::readList(carac, company, "I4");
    // The `[0][0]` and `[1][0]` values are slot 1 of the first record (current year) and of the
    // second record (previous year).
    const auto notes = store::readNumeric(*areas.slot(store::kSlotDatos), company, "M6", 2);
    d.notesCurrent = notes[0][0];
    d.notesPrevious = notes[1][0];
    d.ws = store::workingSet();
    // Table errors while the data is read reach the handler below; errors while the file is
    // written are turned into messages inside `writeDepositFile`.
    return writeDepositFile(file, d, failure);
  } catch (const platform::TableError& e) {
    // The error is logged, and its message is returned to the caller.
    store::logTableError(e);
    failure = store::tableErrorMessage(e);
    return false;
  }
}

}  // namespace mx::accountsoutput
