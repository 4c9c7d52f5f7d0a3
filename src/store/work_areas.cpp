#include "store/work_areas.h"

namespace mx::store {

// One shared WorkAreas for the run, built on the first call.
platform::WorkAreas& areas() {
  static platform::WorkAreas instance;
  return instance;
}

}  // namespace mx::store
