// The submission file's field encoders, each on its own table of cases: the limits of every
// width, negatives, rounding to the cent or the unit, and values too wide for their field.
#include "shell/submission_encoders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/cp850.h"

using namespace mx::platform;
using namespace mx::platform::literals;
using namespace mx::shell;

namespace {

// An empty optional is the encoders' answer for a value too wide for its field.
const std::optional<std::string> kTooWide;

// Cents are right-aligned with leading zeros. A negative amount puts 'N' in the first place, which
// costs one digit, so width 17 holds 17 digits positive but 16 negative. At width 5, 123.45 gives
// "12345" and -12.34 gives "N1234". The smallest int64 is too wide rather than wrapping.
TEST(EncodeAmount, CentsRightAlignedWithNForNegatives) {
  struct Case {
    Money value;
    int width;
    std::optional<std::string> out;
  } cases[] = {
      {0.00_eur, 17, "00000000000000000"},
      {0.01_eur, 17, "00000000000000001"},
      {1234.50_eur, 17, "00000000000123450"},
      {-1234.50_eur, 17, "N0000000000123450"},
      {-0.01_eur, 17, "N0000000000000001"},
      {999999999.99_eur, 17, "00000099999999999"},
      {-999999999.99_eur, 17, "N0000099999999999"},
      // Seventeen digits fit a positive amount, sixteen a negative one.
      {Money::fromCents(99'999'999'999'999'999), 17, "99999999999999999"},
      {Money::fromCents(100'000'000'000'000'000), 17, kTooWide},
      {Money::fromCents(-9'999'999'999'999'999), 17, "N9999999999999999"},
      {Money::fromCents(-10'000'000'000'000'000), 17, kTooWide},
      {Money::fromCents(std::numeric_limits<std::int64_t>::min()), 17, kTooWide},
      // Narrower amount fields.
      {123.45_eur, 5, "12345"},
      {1234.56_eur, 5, kTooWide},
      {-12.34_eur, 5, "N1234"},
      {-123.45_eur, 5, kTooWide},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeAmount(c.value, c.width), c.out) << c.value;
}

// The one-argument form fills 17 places. Rounding is half away from zero, done once: 2.675 gives
// 268 cents and -0.005 gives N...1. -0.004 rounds to zero and loses its sign.
TEST(EncodeAmount, ADecimalIsRoundedOnceToTheCent) {
  struct Case {
    Decimal value;
    std::string out;
  } cases[] = {
      {0.004_dec, "00000000000000000"},   {-0.004_dec, "00000000000000000"},
      {0.005_dec, "00000000000000001"},   {-0.005_dec, "N0000000000000001"},
      {-1234.5_dec, "N0000000000123450"}, {2.675_dec, "00000000000000268"},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeAmount(c.value), c.out) << c.value;
}

// The value is multiplied by 1, 100 or 10000 and then rounded. For example, 12.345 × 100 = 1234.5,
// which becomes "01235" at width 5, and -12.345 gives "N1235". The largest int64 scaled by 100
// comes out too wide.
TEST(EncodeNumber, WholeNumberAtEachScale) {
  struct Case {
    Decimal value;
    int width;
    Scale scale;
    std::optional<std::string> out;
  } cases[] = {
      {Decimal(0), 4, Scale::One, "0000"},
      {Decimal(6201), 4, Scale::One, "6201"},
      {Decimal(9999), 4, Scale::One, "9999"},
      {Decimal(10000), 4, Scale::One, kTooWide},
      {Decimal(-999), 4, Scale::One, "N999"},
      {Decimal(-1000), 4, Scale::One, kTooWide},
      {Decimal(912345678), 9, Scale::One, "912345678"},
      {Decimal(1912345678), 9, Scale::One, kTooWide},
      // Halves away from zero, once, after the scale.
      {2.5_dec, 3, Scale::One, "003"},
      {-2.5_dec, 3, Scale::One, "N03"},
      {2.49_dec, 3, Scale::One, "002"},
      {25.5_dec, 9, Scale::Hundred, "000002550"},
      {99.99_dec, 5, Scale::Hundred, "09999"},
      {100_dec, 5, Scale::Hundred, "10000"},
      {1000_dec, 5, Scale::Hundred, kTooWide},
      {12.345_dec, 5, Scale::Hundred, "01235"},
      {-12.345_dec, 5, Scale::Hundred, "N1235"},
      {0.12345_dec, 5, Scale::TenThousand, "01235"},
      {9.9999_dec, 5, Scale::TenThousand, "99999"},
      {10_dec, 5, Scale::TenThousand, kTooWide},
      {Decimal(std::numeric_limits<std::int64_t>::max()), 18, Scale::Hundred, kTooWide},
  };
  for (const auto& c : cases)
    EXPECT_EQ(encodeNumber(c.value, c.width, c.scale), c.out)
        << c.value << " width " << c.width << " scale " << static_cast<int>(c.scale);
}

// F_ALFANUM upper-cases ASCII letters and keeps digits, blanks and & ' , - . _ : ;. ñ and ç
// survive upper-cased, while other accented letters, ª, º and the remaining symbols become blanks.
// Leading and trailing blanks are trimmed, so "   " gives "", but blanks inside are kept, as "AND
// & C A" shows.
TEST(AlfanumCleaning, KeepsTheAgencysCharactersAndBlanksTheRest) {
  struct Case {
    std::string_view in;
    std::string out;
  } cases[] = {
      {"  Peña Ibáñez, S.L. "_cp,
       "PE\xD1"
       "A IB \xD1"
       "EZ, S.L."},
      {"Ñandú & Cía"_cp,
       "\xD1"
       "AND  & C A"},
      {"Çà ç"_cp, "\xC7  \xC7"},
      {"abcxyz ABCXYZ 0123456789 :;"_cp, "ABCXYZ ABCXYZ 0123456789 :;"},
      {"a&b'c,d-e.f_g"_cp, "A&B'C,D-E.F_G"},
      {"C\\ Mayor 1/2º, 3ª"_cp, "C  MAYOR 1 2 , 3 "},
      {"<>\"!?()*+=@#$%"_cp, std::string(14, ' ')},
      {"ÁÉÍÓÚÜ áéíóúü"_cp, std::string(13, ' ')},
      {"   "_cp, ""},
      {""_cp, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(F_ALFANUM(c.in), c.out) << c.in;
}

// After the cleaning, the text is padded on the right with blanks or cut at the width.
TEST(EncodeText, CleanedLeftAlignedPaddedOrCut) {
  struct Case {
    std::string_view in;
    int width;
    std::string out;
  } cases[] = {
      {"  Peña Ibáñez, S.L."_cp, 20,
       "PE\xD1"
       "A IB \xD1"
       "EZ, S.L.   "},
      {"12345678Z "_cp, 9, "12345678Z"},
      {"ABCDEFGHIJKLMNO"_cp, 12, "ABCDEFGHIJKL"},
      // A character cleaned to a blank at the start is trimmed after the cleaning.
      {"¿Qué?"_cp, 5, "QU   "},
      {""_cp, 3, "   "},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeText(c.in, c.width), c.out) << c.in;
}

// Blanks at both ends are dropped and zeros pad on the left. An all-blank field becomes all zeros.
// Anything longer than the width is too wide instead of being cut.
TEST(EncodeZeroPadded, TrimmedThenLeftZerosAndNeverCut) {
  struct Case {
    std::string_view in;
    int width;
    std::optional<std::string> out;
  } cases[] = {
      {" 1234567Z ", 9, "01234567Z"}, {"B12345678 ", 9, "B12345678"},
      {"          ", 9, "000000000"}, {"20811234561234567890", 13, kTooWide},
      {"B123456789", 9, kTooWide},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeZeroPadded(c.in, c.width), c.out) << c.in;
}

// YearMonthDay gives eight digits and DayMonthYear six, with a two-digit year. An empty date gives
// the fill character in every place of the order's length.
TEST(EncodeDate, DigitsInEitherOrderAndEmptyFill) {
  struct Case {
    Date date;
    DateOrder order;
    char fill;
    std::string out;
  } cases[] = {
      {Date::fromYmd(2019, 1, 1), DateOrder::YearMonthDay, ' ', "20190101"},
      {Date::fromYmd(2019, 12, 31), DateOrder::YearMonthDay, ' ', "20191231"},
      {Date::fromYmd(2019, 12, 31), DateOrder::DayMonthYear, ' ', "311219"},
      {Date::fromYmd(2000, 2, 29), DateOrder::DayMonthYear, ' ', "290200"},
      {Date::fromYmd(1999, 7, 5), DateOrder::DayMonthYear, ' ', "050799"},
      {Date(), DateOrder::YearMonthDay, ' ', "        "},
      {Date(), DateOrder::DayMonthYear, ' ', "      "},
      {Date(), DateOrder::YearMonthDay, '0', "00000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeDate(c.date, c.order, c.fill), c.out);
}

}  // namespace
