#include "shell/soc.h"

#include <cstdio>

namespace mx::shell {

int SOC() {
  std::puts("MERIDAX-19: the console is not built yet.");
  return 0;
}

}  // namespace mx::shell
