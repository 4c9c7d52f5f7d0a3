/*
 * Implements exact decimal arithmetic on a 64-bit mantissa and a scale of 0 to 18 decimals.
 * Operands are brought to a common scale in 128-bit Wide values through `at`. The result is
 * computed there, then brought back with `narrow`, which throws NumberOverflow when it does not
 * fit 64 bits. Every rounding, whether from rounded, a product with too many decimals, or divide,
 * goes through roundedQuotient. Text parsing in both parse and leading feeds characters to
 * DigitReader.
 */
#include "platform/decimal.h"

#include <algorithm>
#include <limits>
#include <ostream>

namespace mx::platform {

namespace {

// The 64-bit limits that narrow checks every 128-bit result against.
constexpr Wide kMax = std::numeric_limits<std::int64_t>::max();
constexpr Wide kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t narrow(Wide value) {
  if (value > kMax || value < kMin) throw NumberOverflow("number beyond 64 bits");
  return static_cast<std::int64_t>(value);
}

Wide wideMagnitude(Wide v) {
  return v < 0 ? -v : v;
}

// The mantissa of `d` at a larger scale, in 128 bits (exact: 18 more digits always fit).
Wide at(Decimal d, int scale) {
  // For example, 1.5 (mantissa 15, scale 1) at scale 3 gives 1500. A target scale below d.scale()
  // makes pow10 throw out_of_range.
  return Wide(d.mantissa()) * pow10(scale - d.scale());
}

// Digits read from text into a decimal: nothing when more than 18 digits.
struct DigitReader {
  std::int64_t mantissa = 0;
  // A scale of -1 means no point has been read yet; after the point it counts the decimals taken.
  int scale = -1;
  int digits = 0;
  bool overflow = false;

  bool take(char c) {
    if (c >= '0' && c <= '9') {
      // For example, "12.50" ends with mantissa 1250, scale 2 and digits 4. For "0.05", the zeros
      // before the 5 add to the scale but not to the digit count.
      if (mantissa != 0 || c != '0') ++digits;  // leading zeros do not count
      if (digits > Decimal::kMaxScale) overflow = true;
      if (!overflow) mantissa = mantissa * 10 + (c - '0');
      // More than 18 decimals cannot be a valid scale, even when the digit count is still small.
      if (scale >= 0 && ++scale > Decimal::kMaxScale) overflow = true;
      return true;
    }
    if (c == '.' && scale < 0) {
      scale = 0;
      return true;
    }
    return false;
  }
  bool anyDigit(std::string_view text) const {
    // Rejects texts that contain only a point or nothing at all, such as "." or an empty text
    // after a sign.
    return text.find_first_of("0123456789") != std::string_view::npos;
  }
};

}  // namespace

std::int64_t pow10(int n) {
  static constexpr std::int64_t kPowers[] = {1,
                                             10,
                                             100,
                                             1000,
                                             10000,
                                             100000,
                                             1000000,
                                             10000000,
                                             100000000,
                                             1000000000,
                                             10000000000,
                                             100000000000,
                                             1000000000000,
                                             10000000000000,
                                             100000000000000,
                                             1000000000000000,
                                             10000000000000000,
                                             100000000000000000,
                                             1000000000000000000};
  if (n < 0 || n > Decimal::kMaxScale) throw std::out_of_range("power of ten");
  return kPowers[n];
}

std::int64_t roundedQuotient(Wide num, Wide den) {
  if (den == 0) throw std::domain_error("division by zero");
  if (den < 0) {
    num = -num;
    den = -den;
  }
  const Wide magnitude = wideMagnitude(num);
  // Halves away from zero: (2|n| + d) / 2d, with the sign of n.
  const Wide rest = magnitude % den;
  // For example, 7/2 gives a rest of 1 and den-rest of 1, so q = 3+1 = 4, and -7/2 gives -4. For
  // 5/3, the rest 2 is at least 1, so q = 2.
  const Wide q = magnitude / den + (rest >= den - rest ? 1 : 0);
  return narrow(num < 0 ? -q : q);
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  // The text is not empty after trimming, so front() below is safe; a lone "-" leaves an empty
  // text that anyDigit rejects.
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  DigitReader r;
  for (const char c : text)
    if (!r.take(c)) return std::nullopt;
  if (r.overflow || !r.anyDigit(text)) return std::nullopt;
  return fromParts(negative ? -r.mantissa : r.mantissa, std::max(r.scale, 0));
}

Decimal Decimal::leading(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return {};
  bool negative = false;
  if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
  DigitReader r;
  const std::size_t start = i;
  while (i < text.size() && r.take(text[i])) ++i;
  if (r.overflow || !r.anyDigit(text.substr(start, i - start))) return {};
  return fromParts(negative ? -r.mantissa : r.mantissa, std::max(r.scale, 0));
}

Decimal Decimal::rounded(int decimals) const {
  if (decimals < 0) decimals = 0;
  // Rescaling is exact. Otherwise, for example, 2.345 to 2 places is 2345/10 with a rest of 5,
  // which rounds to 235, giving 2.35.
  if (decimals >= scale_) return fromParts(narrow(at(*this, decimals)), decimals);
  return fromParts(roundedQuotient(mantissa_, pow10(scale_ - decimals)), decimals);
}

Decimal Decimal::normalized() const {
  Decimal d = *this;
  // For example, 1.500 becomes 1.5, and 0.00 becomes 0 with scale 0.
  while (d.scale_ > 0 && d.mantissa_ % 10 == 0) {
    d.mantissa_ /= 10;
    --d.scale_;
  }
  if (d.mantissa_ == 0) d.scale_ = 0;
  return d;
}

std::string Decimal::toString() const {
  // The magnitude is taken in 128 bits so the smallest int64 mantissa does not overflow when
  // negated.
  const Wide magnitude = wideMagnitude(mantissa_);
  std::string digits;
  for (Wide m = magnitude; m > 0; m /= 10) digits.insert(digits.begin(), char('0' + int(m % 10)));
  if (static_cast<int>(digits.size()) <= scale_)
    digits.insert(0, static_cast<std::size_t>(scale_ + 1) - digits.size(), '0');
  if (scale_ > 0) digits.insert(digits.size() - static_cast<std::size_t>(scale_), ".");
  return (mantissa_ < 0 ? "-" : "") + digits;
}

Decimal operator+(Decimal a, Decimal b) {
  const int scale = std::max(a.scale(), b.scale());
  return Decimal::fromParts(narrow(at(a, scale) + at(b, scale)), scale);
}

Decimal operator-(Decimal a, Decimal b) {
  const int scale = std::max(a.scale(), b.scale());
  return Decimal::fromParts(narrow(at(a, scale) - at(b, scale)), scale);
}

Decimal Decimal::operator-() const {
  return fromParts(narrow(-Wide(mantissa_)), scale_);
}

Decimal operator*(Decimal a, Decimal b) {
  const Wide product = Wide(a.mantissa()) * b.mantissa();
  // Two scales of at most 18 sum to at most 36, and the product of two 64-bit mantissas fits in
  // 128 bits.
  const int scale = a.scale() + b.scale();
  if (scale <= Decimal::kMaxScale) return Decimal::fromParts(narrow(product), scale);
  const int drop = scale - Decimal::kMaxScale;
  return Decimal::fromParts(roundedQuotient(product, pow10(drop)), Decimal::kMaxScale);
}

Decimal divide(Decimal a, Decimal b, int decimals) {
  if (b.isZero()) throw std::domain_error("division by zero");
  decimals = std::clamp(decimals, 0, Decimal::kMaxScale);
  // a / b = (ma / 10^sa) / (mb / 10^sb); scaled by 10^decimals:
  // ma * 10^(decimals + sb) / (mb * 10^sa), with the powers split so 128 bits suffice.
  Wide num = a.mantissa();
  Wide den = b.mantissa();
  // For example, 1/3 to 2 places gives up = 2, num = 100, den = 3, and a result of 33, which is
  // 0.33. For 1.2345/2 to 2 places, up = -2, den = 200, and 12345/200 rounds to 62, which is 0.62.
  int up = decimals + b.scale() - a.scale();
  if (up >= 0) {
    while (up > 0) {
      // pow10 stops at 10^18, so a scale-up of as much as 36 is applied in steps.
      const int step = std::min(up, Decimal::kMaxScale);
      if (__builtin_mul_overflow(num, Wide(pow10(step)), &num))
        throw NumberOverflow("quotient beyond 128 bits");
      up -= step;
    }
  } else {
    // Here -up is at most 18, and a 64-bit mantissa times 10^18 still fits in 128 bits.
    den *= pow10(-up);
  }
  return Decimal::fromParts(roundedQuotient(num, den), decimals);
}

std::strong_ordering operator<=>(Decimal a, Decimal b) {
  const int scale = std::max(a.scale(), b.scale());
  // Exact comparison at the common scale, so 1.50 and 1.5 are equal.
  return at(a, scale) <=> at(b, scale);
}

std::ostream& operator<<(std::ostream& out, Decimal value) {
  return out << value.toString();
}

}  // namespace mx::platform
