/*
 * Chooses a 13-character report picture for an amount. When even that picture overflows, the plain
 * digits are written right-aligned, or 13 "*" when they do not fit either.
 */
#include "shell/amount_picture.h"

#include "shell/picture.h"

namespace mx::shell {

std::string amountPicture(platform::Money amount, bool roomForSign) {
  using platform::Money;
  // The wide picture takes nine integer digits; for example, 123,456,789.00 is above 99,999,999.99
  // and so takes it.
  const bool wide = amount > Money::fromCents(99'999'999'99) ||
                    (roomForSign && amount < Money::fromCents(-9'999'999'99));
  std::string text = formatNumber(amount, wide ? "999999,999.99" : "99,999,999.99");
  // A "*" in the formatted text is taken as the picture overflowing.
  if (text.find('*') == std::string::npos) return text;
  // Ten or more integer digits: the plain number, right-aligned, when it fits.
  std::string plain = amount.toString();
  if (plain.find('.') == std::string::npos) plain += ".00";
  if (plain.size() <= static_cast<std::size_t>(kAmountWidth))
    return std::string(kAmountWidth - plain.size(), ' ') + plain;
  return std::string(kAmountWidth, '*');
}

}  // namespace mx::shell
