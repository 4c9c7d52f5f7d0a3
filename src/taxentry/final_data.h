// F_PREPABAN: the final data of the tax return (section "BA"): the bank account for direct
// debit and the payment options that the results of the computation call for.
#pragma once

#include <string>

namespace mx::taxentry {

// The nine parts of section "BA", as stored in the 37 first characters of its TEXTO.
struct FinalData {
  std::string checkDigits = std::string(2, ' ');  // IBAN check digits ("ES" is not stored)
  std::string groups[5] = {std::string(4, ' '), std::string(4, ' '), std::string(4, ' '),
                           std::string(4, ' '), std::string(4, ' ')};
  std::string receipt = std::string(13, ' ');  // previous return's receipt number
  std::string cash = " ";                      // "+": payment in cash
  std::string waiver = " ";                    // "+": refund waived

  static FinalData fromText(const std::string& text);
  // The 37-character text of the section.
  std::string toText() const;
};

// Shows the final data of the declaration in work and lets the user revise them; saving an
// all-blank text removes the section. Returns true.
bool F_PREPABAN();

}  // namespace mx::taxentry
