// The working set of the declaration in work: the constant tables, the balance, profit and
// loss, distribution and deduction arrays, and the regime variables, with their loader.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/decimal.h"
#include "platform/money.h"
#include "store/sections.h"

namespace mx::store {

// Constant tables, each text with its trailing blanks; index 0 is the first entry.
extern const std::array<std::string_view, 12> A_CARGO;  // roles of the "I4" people
extern const std::array<std::string_view, 10> A_REGIM;  // tax regimes by code "0".."9"
extern const std::array<std::string_view, 6> A_TRANS;   // kinds of transparent entity
extern const std::array<std::string_view, 3> A_COOPE;   // classes of cooperative

// What the loader needs from the tables: every record of a section of the company, in
// order (empty when the section does not exist).
class SectionSource {
 public:
  virtual ~SectionSource() = default;
  virtual std::vector<SectionValues> numeric(std::string_view code) = 0;
  virtual std::vector<std::string> text(std::string_view code) = 0;
};

struct WorkingSet {
  // Element k of a list is index k - 1, as everywhere in the program.
  std::array<platform::Money, 21> A_ACTI1{}, A_ACTI2{};
  std::array<platform::Money, 32> A_PASI1{}, A_PASI2{};
  std::array<platform::Money, 50> A_RESU1{}, A_RESU2{};
  std::array<platform::Money, 13> A_DIST1{}, A_DIST2{};
  std::array<platform::Money, 33> A_DEDUC{};

  std::string M_REGTRIBU = "0";
  std::string M_REGCONJU = " ";
  std::string M_REGGRUPO = " ";
  std::string M_REGFUSIO = " ";
  platform::Decimal M_TIPOCOOP;  // the cooperative's tax rate, percent
  std::string M_TIPOTRAN = "1";
  std::string M_REDUDIME = "0";
  platform::Money M_BASETRAN;
  // Percentages of the partners of a transparent entity: resident, not resident, unidentified.
  platform::Decimal M_RESITRAN, M_NORETRAN, M_NOIDTRAN;
  std::array<std::string, 7> M_REGDEDU{" ", " ", " ", " ", " ", " ", " "};  // 1..7
  std::string M_RESERCAN = " ";
  std::string M_REGVINCU = " ";  // "+" once the related-party list was saved

  // The start-up and new-company state: arrays zero, regime variables at their first values.
  void reset() { *this = WorkingSet{}; }
};

// Sum of elements `from` to `to` (1-based, inclusive) of a working array, exact.
platform::Money sumSlots(std::span<const platform::Money> values, int from, int to);

// The elements of the deduction summary A_DEDUC that the record of section `code` gives
// ("D1", "D2", "D3", "D4", "D7", "D8"; "D5", "D6" and others give none), from its slots
// (slot k is element k - 1, missing slots read as 0); the other elements are left alone.
void refreshDeductionSummary(std::array<platform::Money, 33>& A_DEDUC, std::string_view code,
                             std::span<const platform::Money> slots);

// The working set of this run.
WorkingSet& workingSet();

// Fills the working set from a company's sections (a missing section reads as zeros).
void loadWorkingSet(WorkingSet& ws, SectionSource& source);

}  // namespace mx::store
