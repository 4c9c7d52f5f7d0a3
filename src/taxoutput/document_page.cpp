// Page D of the submission file: the payment or refund document, with the result of the
// return, the way it is paid or refunded and the account.
#include <string>

#include "taxoutput/submission_pages.h"

namespace mx::taxoutput {

namespace {

using platform::Money;
using shell::company;
using shell::CompanyFields;
using shell::computed;
using shell::field;
using shell::FieldRow;
using shell::FieldValue;
using shell::Kind;
using shell::literal;
using shell::PageData;

constexpr int kFirst = 13;
// The last row ends at 324+137=461, which is 13+448, as the static_assert below checks.
constexpr int kLength = 448;

// The result of the return, L5.21: negative means a refund, positive a payment, zero nothing due,
// and every choice below turns on its sign.
Money result(const PageData& d) {
  return d.field("L5", 21);
}
bool hasBank(const PageData& d) {
  return !d.text("BA").empty();
}
// Characters 37 and 36 of BA each hold a "+" mark: the refund is waived here, the payment is made
// in cash below.
bool refundWaived(const PageData& d) {
  return d.chars("BA", 37, 37) == "+";
}
bool paidInCash(const PageData& d) {
  return d.chars("BA", 36, 36) == "+";
}
// A refund to the account, or a payment from it.
bool refundToAccount(const PageData& d) {
  return result(d).negative() && !refundWaived(d) && hasBank(d);
}
bool paymentFromAccount(const PageData& d) {
  return result(d) > Money() && !paidInCash(d) && hasBank(d);
}
// BA characters 1 to 22 after "ES" make 24 characters, written into a 34-wide field.
std::string iban(const PageData& d) {
  return "ES" + d.chars("BA", 1, 22);
}

FieldValue taxBase(const PageData& d) {
  const auto a6 = [&d](int n) { return d.field("A6", n); };
  // Starts from A6.42 and subtracts and adds pairs of A6 fields, so with the others at 0 it is
  // just A6.42.
  return a6(42) - a6(11) + a6(12) - a6(35) + a6(36) - a6(47) + a6(48) - a6(51) + a6(52);
}

// Zero or above gives a blank; a negative result gives R when waived, even without an account, D
// with an account, else a blank.
FieldValue refundKind(const PageData& d) {
  if (!result(d).negative()) return std::string(" ");
  if (refundWaived(d)) return std::string("R");
  return std::string(hasBank(d) ? "D" : " ");
}
FieldValue refundAmount(const PageData& d) {
  const Money r = result(d);
  // Example: a result of -250 with an account gives 250; with neither account nor waiver it gives
  // 0.
  return r.negative() && (refundWaived(d) || hasBank(d)) ? -r : Money();
}
FieldValue refundAccountFlag(const PageData& d) {
  return std::string(refundToAccount(d) ? "1" : "0");
}
FieldValue refundAccount(const PageData& d) {
  return refundToAccount(d) ? iban(d) : std::string();
}

FieldValue paymentKind(const PageData& d) {
  if (result(d) <= Money()) return std::string(" ");
  if (paidInCash(d)) return std::string("I");
  return std::string(hasBank(d) ? "U" : " ");
}
FieldValue paymentAmount(const PageData& d) {
  const Money r = result(d);
  return r > Money() ? r : Money();
}
FieldValue paymentAccount(const PageData& d) {
  return paymentFromAccount(d) ? iban(d) : std::string();
}

FieldValue nothingDue(const PageData& d) {
  return std::string(result(d).isZero() ? "1" : "0");
}

// clang-format off
constexpr FieldRow kRows[] = {
    {13, 1, Kind::Literal, literal("0")},
    {14, 4, Kind::Literal, literal("2019")},
    {18, 1, Kind::Text, company(&CompanyFields::PERIODO)},
    {19, 2, Kind::Literal, literal("0A")},
    {21, 6, Kind::DateDmy, company(&CompanyFields::PERINI)},
    {27, 6, Kind::DateDmy, company(&CompanyFields::PERFIN)},
    {33, 9, Kind::Text, company(&CompanyFields::NIF)},
    {42, 80, Kind::Text, company(&CompanyFields::NOMBRE)},
    {122, 17, Kind::Amount, computed(taxBase)},
    {139, 17, Kind::Amount, field("L1", 12)},
    {156, 17, Kind::Amount, field("L5", 21)},
    {173, 1, Kind::Literal, computed(refundKind)},
    {174, 17, Kind::Amount, computed(refundAmount)},
    {191, 1, Kind::Literal, computed(refundAccountFlag)},
    {192, 34, Kind::Text, computed(refundAccount)},
    {226, 11, Kind::Blanks},
    {237, 1, Kind::Literal, computed(paymentKind)},
    {238, 17, Kind::Amount, computed(paymentAmount)},
    {255, 34, Kind::Text, computed(paymentAccount)},
    {289, 34, Kind::Zeros},
    {323, 1, Kind::Literal, computed(nothingDue)},
    {324, 137, Kind::Blanks},
};
// clang-format on
static_assert(shell::contiguous(kRows, kFirst, kLength));

}  // namespace

const shell::PageTable kPageD{kRows, kFirst, kLength};

}  // namespace mx::taxoutput
