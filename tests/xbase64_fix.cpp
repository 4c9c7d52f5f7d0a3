// The packaged Xbase64 (3.1.2) reads 4-byte numbers into 8-byte longs and leaves the upper
// half unset, so page and record numbers come out as garbage on 64-bit machines. Programs
// that use it as a reference reader link these definitions, which take the library's place.
#include <xbase64/xbase64.h>

#include <cstdint>
#include <cstring>

xbLong xbXBase::GetLong(const char* p) {
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

xbULong xbXBase::GetULong(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
