// The working set of the declaration in work: the balance, profit-and-loss, distribution and
// deduction arrays and the regime variables that entry screens, the computation and the
// outputs use instead of reading the tables again. Created empty at start-up.
#pragma once

#include <string>
#include <vector>

namespace mx::store {

struct WorkingSet {
  std::vector<double> A_ACTI1 = std::vector<double>(21);  // assets, current year
  std::vector<double> A_PASI1 = std::vector<double>(32);  // equity and liabilities, current
  std::vector<double> A_ACTI2 = std::vector<double>(21);  // assets, previous year
  std::vector<double> A_PASI2 = std::vector<double>(32);  // equity and liabilities, previous
  std::vector<double> A_RESU1 = std::vector<double>(50);  // profit and loss, current year
  std::vector<double> A_DIST1 = std::vector<double>(13);  // distribution, current year
  std::vector<double> A_RESU2 = std::vector<double>(50);  // profit and loss, previous year
  std::vector<double> A_DIST2 = std::vector<double>(13);  // distribution, previous year
  std::vector<double> A_DEDUC = std::vector<double>(33);  // totals of the deduction sections

  std::string M_REGTRIBU = "0";  // tax regime code "0".."9"
  std::string M_REGCONJU = " ";  // "+": joint taxation with the foral territories
  std::string M_REGGRUPO = " ";  // "+": group data apply
  std::string M_REGFUSIO = " ";  // "+": merger regime
  double M_TIPOCOOP = 0;         // tax rate of cooperative results
  std::string M_TIPOTRAN = "1";  // kind of transparent entity or class of cooperative
  std::string M_REDUDIME = "0";  // rate class
  double M_BASETRAN = 0;         // adjustment total of the transparency computation
  double M_RESITRAN = 0, M_NORETRAN = 0, M_NOIDTRAN = 0;  // partners' percentages
  std::string M_REGDEDU1 = " ", M_REGDEDU2 = " ", M_REGDEDU3 = " ", M_REGDEDU4 = " ",
              M_REGDEDU5 = " ", M_REGDEDU6 = " ", M_REGDEDU7 = " ";  // deduction data exist
  std::string M_RESERCAN = " ";                                      // "+": reserve data exist
};

WorkingSet& workingSet();
// Back to the empty working set of the start-up and of a new company.
void resetWorkingSet();

}  // namespace mx::store
