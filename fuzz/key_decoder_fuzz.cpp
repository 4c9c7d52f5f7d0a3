// Feeds arbitrary bytes to the key decoder: every key it gives is one the program knows, and
// after the Esc delay has passed nothing is held, so a key typed next comes through as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/console.h"
#include "platform/terminal_keys.h"

namespace {
bool known(int k) {
  using namespace mx::platform;
  return (k >= 32 && k <= 255) || k == key::kEnter || k == key::kEsc || k == key::kBackspace ||
         k == key::kTab || (k >= key::kUp && k <= key::kDel);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mx::platform::KeyDecoder decoder;
  for (std::size_t i = 0; i < size; ++i) decoder.feed(data[i]);
  decoder.expire();
  if (decoder.pending()) std::abort();
  decoder.feed('7');
  std::optional<int> last;
  while (const auto k = decoder.next()) {
    if (!known(*k)) std::abort();
    last = k;
  }
  if (last != '7' || decoder.pending()) std::abort();
  return 0;
}
