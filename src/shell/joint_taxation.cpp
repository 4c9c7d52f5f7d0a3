#include "shell/joint_taxation.h"

#include "platform/decimal.h"

namespace mx::shell {

using platform::Decimal;
using platform::Money;

namespace {

// Slot n of a section record (field n + 2).
Money slot(const store::SectionValues& record, int n) {
  return record.at(static_cast<std::size_t>(n - 1));
}

}  // namespace

Money& jointItem(JointTable& items, int n) {
  return items.at(static_cast<std::size_t>(n - 1));
}

Money jointItem(const JointTable& items, int n) {
  return items.at(static_cast<std::size_t>(n - 1));
}

Money& jointCell(JointTable& items, int territory, int position) {
  return jointItem(items, 10 * (territory - 1) + position);
}

Money jointCell(const JointTable& items, int territory, int position) {
  return jointItem(items, 10 * (territory - 1) + position);
}

namespace {

// Each of territories 1..3 gets the foral part rescaled to the foral percentages' total; the
// rounding goes to the last territory that has a percentage (territory 4 takes the rest).
void shareForalPart(JointTable& items) {
  const Money foral = jointItem(items, 49);
  const Money sum = jointItem(items, 65);
  for (int t = 1; t <= 4; ++t) jointCell(items, t, 1) = Money();
  if (sum.isZero()) return;
  int last = 0;
  for (int t = 1; t <= 4; ++t)
    if (!jointItem(items, 60 + t).isZero()) last = t;
  Money given;
  for (int t = 1; t < last; ++t) {
    jointCell(items, t, 1) = foral.mulRatio(jointItem(items, 60 + t).cents(), sum.cents());
    given += jointCell(items, t, 1);
  }
  if (last < 4) jointCell(items, last, 1) = foral - given;
}

// A territory's subtotal (its share less positions 2..4) and final amount (plus 6..9).
void closeTerritory(JointTable& items, int t) {
  jointCell(items, t, 5) = jointCell(items, t, 1) - jointCell(items, t, 2) -
                           jointCell(items, t, 3) - jointCell(items, t, 4);
  jointCell(items, t, 10) = jointCell(items, t, 5) + jointCell(items, t, 6) +
                            jointCell(items, t, 7) + jointCell(items, t, 8) +
                            jointCell(items, t, 9);
}

// Position j of territory 4: the foral column's position less territories 1..3.
void remainderOfColumn(JointTable& items, int j) {
  jointCell(items, 4, j) = jointItem(items, 48 + j) - jointCell(items, 1, j) -
                           jointCell(items, 2, j) - jointCell(items, 3, j);
}

}  // namespace

void F_LIQUI_6(JointTable& items) {
  shareForalPart(items);
  for (int t = 1; t <= 3; ++t) closeTerritory(items, t);
  for (const int j : {1, 2, 3, 4, 6, 7, 8, 9}) remainderOfColumn(items, j);
  closeTerritory(items, 4);
}

JointTable jointRecords(const store::SectionValues& tr, const store::SectionValues& l5,
                        const store::SectionValues& l6) {
  JointTable items{};
  // The percentages are stored times 100 (12.34 % as 1234).
  for (int t = 1; t <= 4; ++t) {
    jointItem(items, 60 + t) = Money::of(divide(slot(tr, 8 + t).decimal(), Decimal(100), 2));
    jointItem(items, 65) += jointItem(items, 60 + t);
  }
  const int fromL5[] = {4, 8, 9, 10, 12, 16, 17, 18, 24, 20};
  for (int k = 0; k < 10; ++k) jointItem(items, 49 + k) = slot(l5, fromL5[k]);
  for (int t = 1; t <= 3; ++t)
    for (const int j : {2, 3, 4, 6, 7, 8, 9}) jointCell(items, t, j) = slot(l6, 10 * (t - 1) + j);
  return items;
}

JointTable F_GRUPO11(const store::SectionValues& tr, const store::SectionValues& l5,
                     const store::SectionValues& l6) {
  JointTable items = jointRecords(tr, l5, l6);
  shareForalPart(items);
  for (int t = 1; t <= 3; ++t) closeTerritory(items, t);
  for (int j = 1; j <= 10; ++j) remainderOfColumn(items, j);
  return items;
}

}  // namespace mx::shell
