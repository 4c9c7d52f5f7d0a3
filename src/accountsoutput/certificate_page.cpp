// The certificate of the general meeting that approved the accounts (page "C" of the accounts
// view and the certificate document of the digital deposit). The label block "CJ" holds the
// passages of every model one after the other; the certificate writes those of its model and
// walks past the others.
#include <cstdio>
#include <string>
#include <vector>

#include "accountsoutput/accounts_pages.h"
#include "accountsoutput/administrators.h"
#include "accountsoutput/text_page.h"
#include "platform/cp850.h"
#include "shell/output_state.h"
#include "shell/picture.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"

namespace mx::accountsoutput {
using namespace platform::literals;

namespace {

// The company's certificate data: the first record of CJ and its following lines.
struct Certificate {
  // The model digit selects the passages: `is` tests it against a set of digits. For example,
  // model '4' matches "34" and "2468" but not "12".
  char model = ' ';
  std::string place, signedOn, newspaper, noticeDate, gazetteDate;
  // '2' prints "segunda" and any other value "primera", unless the model is 5 or 6, which always
  // print "única".
  char call = '1';
  std::string present, presentShare, represented, representedShare, approving;
  std::string result1, result2, line4, line5;
  std::string meetingDate;
  std::string formulatedOn;

  bool is(std::string_view models) const { return models.find(model) != std::string_view::npos; }
};

// Only the digits of `text` count, so " 45" gives 45 and a blank field gives 0.
int number(std::string_view text) {
  int n = 0;
  for (const char c : text)
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return n;
}

// The record takes five CJ lines, then the meeting date from CE and the formulation date from I3.
// It reads cj[0] to cj[4] and first[61] directly, so it relies on readText giving five lines and a
// first line of at least 62 characters.
Certificate readCertificate() {
  platform::Table& carac = store::areas()["CARAC"];
  const int company = store::runState().MNUMERO;
  const std::vector<std::string> cj = store::readText(carac, company, "CJ", 5);
  const std::string& first = cj[0];
  Certificate c;
  c.model = first[0];
  c.place = trimRight(slice(first, 2, 15));
  c.signedOn = slice(first, 17, 8);
  c.newspaper = trimRight(slice(first, 31, 15));
  c.noticeDate = slice(first, 46, 8);
  c.gazetteDate = slice(first, 54, 8);
  c.call = first[61];
  c.present = slice(first, 63, 3);
  c.presentShare = slice(first, 66, 3);
  c.represented = slice(first, 69, 3);
  c.representedShare = slice(first, 72, 3);
  c.approving = slice(first, 75, 3);
  c.result1 = slice(cj[1], 1, 60);
  c.result2 = slice(cj[2], 1, 60);
  c.line4 = slice(cj[3], 1, 60);
  c.line5 = slice(cj[4], 1, 60);
  c.meetingDate = slice(store::readText(carac, company, "CE", 1)[0], 18, 8);
  c.formulatedOn = slice(store::readText(carac, company, "I3", 1)[0], 70, 8);
  return c;
}

bool hasManagementReport() {
  return !store::readList(store::areas()["CARAC"], store::runState().MNUMERO, "IG").empty();
}

// Writes `count` lines of a passage, or walks past them when the model leaves it out.
void passage(bool shown, int count) {
  if (shown)
    formLines(count);
  else
    skipFormLines(count);
}

}  // namespace

// The CJ form text is walked in a fixed order. Each branch writes or skips the same number of
// lines, so the text stays in step for the next passage.
bool VISCUC(char depositKind) {
  const Certificate c = readCertificate();
  const std::vector<Administrator> people = companyAdministrators();
  const platform::Table& empre = companyRecord();
  const bool report = hasManagementReport();
  shell::loadFormText(store::areas(), "CJ");

  startOfDocument();
  textAt(1, 58, "MODELO (C" + std::string(1, c.model) + ")");
  // The certifiers: the first on the first text line, each further one on a line of its own.
  bool first = true;
  for (const Administrator& a : people) {
    if (!a.certifies) continue;
    if (first)
      formLine(trimRight(a.name), 12);
    else {
      textAt(1, 1, "y don ");
      textAt(0, 8, trimRight(a.name));
    }
    first = false;
  }
  // With no certifier, the first text line is still used up, left blank.
  if (first) formLine();
  formLine(trimRight(certifierPositions(people)), 18);
  formLine(trimRight(empre.getText("NOMBRE")) + " N.I.F. " + trimRight(empre.getText("NIF")), 18);
  textAt(1, 1, "");
  formLine();
  textAt(1, 1, "");
  formLine();
  formLineWith({{26, c.meetingDate}, {40, c.place}});

  passage(c.is("12"), 1);
  passage(c.is("78"), 2);
  passage(c.is("34"), 1);
  if (c.is("34")) {
    formLineWith({{24, c.newspaper}, {49, c.noticeDate}, {61, c.gazetteDate}});
  } else {
    skipFormLines(1);
  }
  passage(c.is("34"), 1);
  passage(c.is("56"), 1);
  if (c.is("56")) textAt(1, 1, c.line4);
  // Each pageBreak can stop the certificate; it then returns false with the rest unwritten.
  if (!pageBreak()) return false;

  passage(c.is("12"), 4);
  if (c.is("3456")) {
    formLine(std::string(c.is("56") ? "única"_cp : c.call == '2' ? "segunda" : "primera"), 40);
    formLineWith({{2, c.present}, {55, c.presentShare}});
    formLineWith({{3, c.represented}, {44, c.representedShare}});
    char sum[12];
    // The two shares are added as numbers and printed right-aligned in three places. For example,
    // " 40" and " 35" give " 75".
    std::snprintf(sum, sizeof sum, "%3d", number(c.presentShare) + number(c.representedShare));
    formLine(std::string(sum), 24);
  } else {
    skipFormLines(4);
  }
  // Models 1 and 2 always count as unanimous. Other models count as unanimous only when the
  // approving figure reads exactly "100".
  const bool unanimous = c.is("12") || c.approving == "100";
  // Models 7 and 8 write neither the unanimity passage nor the majority lines.
  passage(!c.is("78") && unanimous, 2);
  if (!c.is("78") && !unanimous) {
    formLine(std::string("mayoría"_cp), 38);
    formLine(c.approving, 40);
  } else {
    skipFormLines(2);
  }

  const platform::Date yearEnd = companyRecord().getDate("PERFIN");
  const std::string end = shell::formatDate(yearEnd);
  // This is the year of PERFIN, left blank when that date is empty.
  formLine(yearEnd.empty() ? std::string() : std::to_string(yearEnd.year()), 53);
  // For a telematic deposit ('2') the date goes on the second of the two lines; for any other kind
  // it goes on the first.
  if (depositKind == '2') {
    skipFormLines(1);
    formLine(end, 4);
  } else {
    formLine(end, 4);
    skipFormLines(1);
  }
  if (report) textAt(1, 1, std::string("así como el informe de gestión."_cp));
  // Only one of the two three-line passages is written, chosen by the deposit kind.
  passage(depositKind != '2', 3);
  passage(depositKind == '2', 3);
  if (!pageBreak()) return false;

  // Models 2, 4, 6 and 8 take the four-line passage and the other models the three-line one.
  const bool audited = c.is("2468");
  passage(!audited, 3);
  passage(audited, 4);
  formLine();
  textAt(1, 1, c.result1);
  textAt(1, 1, c.result2);
  if (c.is("34")) {
    formLine();
    textAt(1, 1, c.line4);
    textAt(1, 1, c.line5);
  } else {
    skipFormLines(1);
  }
  passage(c.is("56"), 3);
  if (!pageBreak()) return false;

  formLine(c.formulatedOn, 62);
  // This passage is written only when some administrator with code 1 to 8 does not sign.
  passage(!allSign(people), 1);
  formLine(std::string(report ? ", así"_cp : "."), 62);
  if (report) textAt(1, 1, std::string("como el informe de gestión."_cp));
  formLine();
  textAt(1, 1, trimRight(empre.getText("MUNIC")) + ", a " + c.signedOn);
  formLine();
  return endOfPage();
}

}  // namespace mx::accountsoutput
