// The sections of a declaration for the submission page tests, held in memory: the numeric and
// text records of each section code (none for a code not set).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "store/sections.h"
#include "store/working_set.h"

namespace mx::taxoutput::testing {

// An amount as the agency reads it, worked out here apart from the encoders.
inline std::string amount(std::int64_t cents) {
  char buf[32];
  if (cents < 0)
    std::snprintf(buf, sizeof buf, "N%016lld", static_cast<long long>(-cents));
  else
    std::snprintf(buf, sizeof buf, "%017lld", static_cast<long long>(cents));
  return buf;
}

class MapSource : public store::SectionSource {
 public:
  std::map<std::string, std::vector<store::SectionValues>, std::less<>> numbers;
  std::map<std::string, std::vector<std::string>, std::less<>> lines;

  std::vector<store::SectionValues> numeric(std::string_view code) override {
    const auto it = numbers.find(code);
    return it == numbers.end() ? std::vector<store::SectionValues>{} : it->second;
  }
  std::vector<std::string> text(std::string_view code) override {
    const auto it = lines.find(code);
    return it == lines.end() ? std::vector<std::string>{} : it->second;
  }
};

}  // namespace mx::taxoutput::testing
