/*
 * The flag given to lockOwnByte picks the lock: true shares the in-use byte, false takes it alone.
 */
#include "store/in_use.h"

namespace mx::store {

bool markInUse(platform::Table& empre) {
  return empre.lockOwnByte(kInUseLockOffset, true);
}

bool takeAlone(platform::Table& empre) {
  return empre.lockOwnByte(kInUseLockOffset, false);
}

}  // namespace mx::store
