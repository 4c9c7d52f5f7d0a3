/*
 * Keeps the run's single RunState in a namespace-scope global, set at start-up and rebuilt by
 * resetRunState from the same starting values.
 */
#include "store/run_state.h"

namespace mx::store {
namespace {
RunState startValues() {
  RunState s;
  s.MFECHA = platform::Date::today();
  s.MSOCPERINI = s.MPERINI = platform::Date::fromYmd(2019, 1, 1);
  s.MSOCPERFIN = s.MPERFIN = platform::Date::fromYmd(2019, 12, 31);
  return s;
}

RunState gRun = startValues();
}  // namespace

RunState& runState() {
  return gRun;
}

void resetRunState() {
  gRun = startValues();
}

}  // namespace mx::store
