#include "store/working_set.h"

namespace mx::store {
namespace {
WorkingSet gWorkingSet;
}

WorkingSet& workingSet() {
  return gWorkingSet;
}

void resetWorkingSet() {
  gWorkingSet = WorkingSet();
}

}  // namespace mx::store
