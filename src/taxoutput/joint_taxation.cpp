#include "taxoutput/joint_taxation.h"

#include "store/tables.h"

namespace mx::taxoutput {

using platform::Decimal;
using platform::Money;

namespace {

// Field n of a section record, counting EMPRESA as 1 and APARTADO as 2.
Money at(const store::SectionValues& values, int n) {
  return values[static_cast<std::size_t>(n - store::kFirstValueField)];
}

}  // namespace

JointTaxation F_GRUPO11(const store::SectionValues& tr, const store::SectionValues& l5,
                        const store::SectionValues& l6) {
  JointTaxation ag{};
  // The territories' percentages are held times 100.
  for (int t = 0; t < 4; ++t) ag[61 + t] = at(tr, 11 + t).divideBy(Decimal(100));
  ag[65] = ag[61] + ag[62] + ag[63] + ag[64];

  ag[49] = at(l5, 6);
  if (!ag[65].isZero())
    for (int t = 0; t < 3; ++t)
      ag[1 + 10 * t] = ag[49].mulRatio(ag[61 + t].cents(), ag[65].cents());
  ag[50] = at(l5, 10);
  ag[51] = at(l5, 11);
  ag[52] = at(l5, 12);
  ag[53] = at(l5, 14);
  ag[54] = at(l5, 18);
  ag[55] = at(l5, 19);
  ag[56] = at(l5, 20);
  ag[57] = at(l5, 26);
  ag[58] = at(l5, 22);

  // Territory t's column: rows 2 to 4 and 6 to 9 from L6, row 5 what is left of row 1 after
  // rows 2 to 4, row 10 the sum of rows 5 to 9.
  for (int t = 0; t < 3; ++t) {
    const int base = 10 * t;
    for (int row : {2, 3, 4, 6, 7, 8, 9}) ag[base + row] = at(l6, base + row + 2);
    ag[base + 5] = ag[base + 1] - ag[base + 2] - ag[base + 3] - ag[base + 4];
    for (int row = 5; row <= 9; ++row) ag[base + 10] += ag[base + row];
  }
  for (int i = 1; i <= 10; ++i) ag[30 + i] = ag[i + 48] - ag[i] - ag[i + 10] - ag[i + 20];
  return ag;
}

}  // namespace mx::taxoutput
