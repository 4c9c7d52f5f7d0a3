// Page 1 of the submission file: the company, the period, the kind of return, the regime and
// characteristics boxes, the bank account, the representative and up to three administrators.
#include <array>
#include <string>
#include <vector>

#include "shell/picture.h"
#include "taxoutput/submission_pages.h"

namespace mx::taxoutput {

namespace {

using platform::Date;
using platform::Decimal;
using platform::Money;
using shell::charIs;
using shell::company;
using shell::CompanyFields;
using shell::computed;
using shell::FieldRow;
using shell::FieldValue;
using shell::Kind;
using shell::literal;
using shell::PageData;
using shell::regimeIs;

// The page's rows run from position 13 over 732 positions, so the last one, the one-character box
// at 744, ends exactly at 13 + 732 - 1.
constexpr int kFirst = 13;
constexpr int kLength = 732;

bool hasBank(const PageData& d) {
  // Any record in section BA counts as bank data; neither the account characters nor the BA flags
  // are looked at here.
  return !d.text("BA").empty();
}

// N: nothing to pay or refund; R: refund waived; D: refund to the account; I: paid in cash;
// U: paid from the account; blank: no bank data for a result that needs it.
FieldValue declarationType(const PageData& d) {
  // The sign of L5.21 picks the branch: zero gives N before any bank data is looked at, a negative
  // result is a refund and a positive one a payment.
  const Money result = d.field("L5", 21);
  if (result.isZero()) return std::string("N");
  if (result.negative()) {
    // For a refund only BA character 37 is tested, and for a payment only character 36; a flag set
    // on the other side has no effect.
    if (d.chars("BA", 37, 37) == "+") return std::string("R");
    return std::string(hasBank(d) ? "D" : " ");
  }
  if (d.chars("BA", 36, 36) == "+") return std::string("I");
  return std::string(hasBank(d) ? "U" : " ");
}

// The integer part of the activity code's number.
FieldValue activityCode(const PageData& d) {
  // Decimal::leading reads the number at the start of CNAE. Dividing the mantissa by ten to the
  // scale drops the decimals by integer division, so 620.1, held as 6201 with scale 1, gives 620.
  const Decimal value = Decimal::leading(d.company.CNAE);
  return Decimal(value.mantissa() / platform::pow10(value.scale()));
}

FieldValue taxBelowZero(const PageData& d) {
  // Without any numeric L1 record the box is 0; with one, it is 1 when L1.3 is zero or negative.
  return std::string(!d.numeric("L1").empty() && d.field("L1", 3) <= Money() ? "1" : "0");
}

FieldValue withEquityStatement(const PageData& d) {
  // The choice must be exactly E followed by a space; anything else, including a bare E, gives 0.
  return std::string(d.choice == "E " ? "3" : "0");
}

FieldValue bankAccount(const PageData& d) {
  // I3 character 8 holds the kind. The account is BA characters 23 to 35, thirteen of them, the
  // width of the zero-padded field at 325. It is written only for kinds 1 and 2 when a BA record
  // exists.
  const char kind = d.chars("I3", 8, 8)[0];
  if ((kind == '1' || kind == '2') && hasBank(d)) return d.chars("BA", 23, 35);
  return std::string();
}

FieldValue groupWorkingDate(const PageData& d) {
  // Only regime 9 carries today's date; every other regime gets an empty Date.
  return d.ws().M_REGTRIBU == "9" ? d.today : Date();
}

FieldValue reference(const PageData& d) {
  return d.reference;
}

FieldValue noClosingYet(const PageData& d) {
  // Without a CE record the box is 1. A CE date at 18 to 25 that does not parse becomes an empty
  // Date and gives 0, as does a closing on or before today.
  if (d.text("CE").empty()) return std::string("1");
  const Date closing = shell::parseDate(d.chars("CE", 18, 25)).value_or(Date());
  return std::string(!closing.empty() && closing > d.today ? "1" : "0");
}

// The I4 pairs (two records each) whose first record has `mark` at `position`, in table order.
std::vector<std::size_t> pairsMarked(const PageData& d, int position, char mark) {
  std::vector<std::size_t> firsts;
  const auto& lines = d.text("I4");
  // Records are taken two at a time from the start, and r + 1 < size keeps only complete pairs:
  // with five I4 records the pairs start at 0 and 2, and record 4 is never read.
  for (std::size_t r = 0; r + 1 < lines.size(); r += 2)
    if (d.chars("I4", position, position, r)[0] == mark) firsts.push_back(r);
  return firsts;
}

// Characters a to b of the first or second record of the n-th (0-based) pair marked at
// `position`; blank when there is no such pair.
template <int Position, int N, bool Second, int A, int B>
FieldValue pairChars(const PageData& d) {
  // Only a '+' mark counts. With pairs marked at records 0 and 4, N = 1 reads record 4, or record
  // 5 when Second is set; N = 2 gives blank.
  const auto pairs = pairsMarked(d, Position, '+');
  if (static_cast<std::size_t>(N) >= pairs.size()) return std::string();
  return d.chars("I4", A, B, pairs[N] + (Second ? 1 : 0));
}

// The five fields of administrator n (0-based), from position `at`.
template <int N>
constexpr std::array<FieldRow, 5> administrator(int at) {
  // The widths 18, 18, 9, 8 and 12 add up to 65, the step between the administrators at 376, 441
  // and 506; the third ends at 570, where the blanks at 571 begin.
  return {{
      {at, 18, Kind::Text, computed(pairChars<48, N, false, 11, 28>)},
      {at + 18, 18, Kind::Text, computed(pairChars<48, N, false, 29, 45>)},
      {at + 36, 9, Kind::ZeroPaddedOrBlank, computed(pairChars<48, N, false, 1, 10>)},
      {at + 45, 8, Kind::DateYmdOrZeros, computed(pairChars<48, N, true, 1, 8>)},
      {at + 53, 12, Kind::Text, computed(pairChars<48, N, true, 11, 25>)},
  }};
}

// Administrators are the pairs marked at I4 character 48, in table order. The representative at
// 338 and 359 is instead the first pair marked at character 49, and the name at 612 reuses the
// first administrator's pair.
constexpr auto kAdmin1 = administrator<0>(376);
constexpr auto kAdmin2 = administrator<1>(441);
constexpr auto kAdmin3 = administrator<2>(506);

// Rows are listed in position order, each starting where the previous one ends, as the
// static_assert after the table requires.
constexpr FieldRow kRows[] = {
    {13, 1, Kind::Literal, computed(declarationType)},
    {14, 9, Kind::Text, company(&CompanyFields::NIF)},
    {23, 80, Kind::Text, company(&CompanyFields::NOMBRE)},
    {103, 4, Kind::Literal, literal("2019")},
    {107, 2, Kind::Literal, literal("0A")},
    {109, 8, Kind::DateYmd, company(&CompanyFields::PERINI)},
    {117, 8, Kind::DateYmd, company(&CompanyFields::PERFIN)},
    {125, 1, Kind::Text, company(&CompanyFields::PERIODO)},
    {126, 4, Kind::Number, computed(activityCode)},
    {130, 9, Kind::Number, company(&CompanyFields::TELEFONO)},
    {139, 9, Kind::Literal, literal("000000000")},
    {148, 1, Kind::Literal, regimeIs('1')},
    {149, 1, Kind::Literal, regimeIs('2')},
    {150, 1, Kind::Literal, literal("0")},
    {151, 1, Kind::Literal, regimeIs('5')},
    {152, 1, Kind::Literal, regimeIs('6')},
    {153, 1, Kind::Literal, regimeIs('7')},
    {154, 1, Kind::Literal, regimeIs('3', '1')},
    {155, 1, Kind::Literal, regimeIs('3', '3')},
    {156, 1, Kind::Literal, regimeIs('3', '4')},
    {157, 1, Kind::Literal, regimeIs('4', '1')},
    {158, 1, Kind::Literal, regimeIs('4', '2')},
    {159, 1, Kind::Literal, regimeIs('4', '3')},
    {160, 1, Kind::Literal, regimeIs('9')},
    {161, 3, Kind::Literal, literal("000")},
    {164, 1, Kind::Literal, charIs("I3", 11, '+')},
    {165, 1, Kind::Literal, charIs("I3", 12, '+')},
    {166, 1, Kind::Literal, literal("0")},
    {167, 3, Kind::Literal, literal("000")},
    {170, 1, Kind::Literal, charIs("I3", 47, '+')},
    {171, 1, Kind::Literal, literal("0")},
    {172, 1, Kind::Literal, charIs("I3", 4, '+')},
    {173, 1, Kind::Literal, regimeIs('3', '5')},
    {174, 1, Kind::Literal, regimeIs('3', '6')},
    {175, 1, Kind::Literal, literal("0")},
    {176, 1, Kind::Literal, charIs("I3", 3, '+')},
    {177, 1, Kind::Literal, literal("0")},
    {178, 1, Kind::Literal, charIs("I3", 46, '+')},
    {179, 1, Kind::Literal, literal("0")},
    {180, 1, Kind::Literal, charIs("I3", 9, '+')},
    {181, 1, Kind::Literal, charIs("I3", 13, '+')},
    {182, 1, Kind::Literal, charIs("I3", 14, '+')},
    {183, 1, Kind::Literal, charIs("I3", 51, '+')},
    {184, 5, Kind::Literal, literal("00000")},
    {189, 1, Kind::Literal, regimeIs('8')},
    {190, 5, Kind::Literal, literal("00000")},
    {195, 1, Kind::Literal, charIs("I3", 5, '+')},
    {196, 1, Kind::Literal, charIs("I3", 7, '+')},
    {197, 1, Kind::Literal, computed(taxBelowZero)},
    {198, 1, Kind::Literal, charIs("I3", 10, '+')},
    {199, 1, Kind::Literal, computed([](const PageData& d) -> FieldValue {
       // 1 whenever M_REGGRUPO starts with '+', whatever follows it; an empty flag gives 0.
       return std::string(d.ws().M_REGGRUPO.starts_with('+') ? "1" : "0");
     })},
    {200, 1, Kind::Literal, charIs("I3", 48, '+')},
    {201, 1, Kind::Literal, charIs("I3", 52, '+')},
    {202, 1, Kind::Literal, charIs("I3", 53, '2')},
    {203, 1, Kind::Literal, charIs("I3", 53, '1')},
    {204, 4, Kind::Literal, literal("0000")},
    {208, 1, Kind::Literal, charIs("I3", 6, '+')},
    {209, 1, Kind::Literal, charIs("I3", 54, '+')},
    {210, 1, Kind::Literal, literal("3")},
    {211, 1, Kind::Literal, computed(withEquityStatement)},
    {212, 1, Kind::Literal, literal("3")},
    {213, 3, Kind::Literal, literal("000")},
    {216, 90, Kind::Blanks},
    {306, 9, Kind::Number100, shell::chars("I3", 15, 20)},
    {315, 9, Kind::Number100, shell::chars("I3", 27, 32)},
    {324, 1, Kind::Literal, charIs("I3", 8, '1')},
    {325, 13, Kind::ZeroPadded, computed(bankAccount)},
    {338, 21, Kind::Text, computed(pairChars<49, 0, false, 11, 45>)},
    {359, 9, Kind::ZeroPaddedOrBlank, computed(pairChars<49, 0, false, 1, 10>)},
    {368, 8, Kind::DateYmdOrZeros, computed(groupWorkingDate)},
    kAdmin1[0],
    kAdmin1[1],
    kAdmin1[2],
    kAdmin1[3],
    kAdmin1[4],
    kAdmin2[0],
    kAdmin2[1],
    kAdmin2[2],
    kAdmin2[3],
    kAdmin2[4],
    kAdmin3[0],
    kAdmin3[1],
    kAdmin3[2],
    kAdmin3[3],
    kAdmin3[4],
    {571, 21, Kind::Blanks},
    {592, 20, Kind::Text, computed(reference)},
    {612, 50, Kind::Text, computed(pairChars<48, 0, false, 11, 45>)},
    {662, 9, Kind::Number, company(&CompanyFields::TELEFONO)},
    {671, 9, Kind::Literal, literal("000000000")},
    {680, 63, Kind::Blanks},
    {743, 1, Kind::Literal, computed(noClosingYet)},
    {744, 1, Kind::Literal, charIs("I3", 8, '2')},
};
// The check runs at compile time, so a row added with a wrong position or width stops the build.
static_assert(shell::contiguous(kRows, kFirst, kLength));

}  // namespace

const shell::PageTable kPage1{kRows, kFirst, kLength};

}  // namespace mx::taxoutput
