// The pop-up tools of amount fields: the calculator on "+" and the peseta-to-euro converter on
// "/". Each works on the number in the field being edited and puts its result there.
#pragma once

#include <string>

namespace mx::shell {

// Hot-key actions; a field that is not a number is left alone.
void F_CALCULA(const std::string& var);
void F_CALCEUR(const std::string& var);
// The keys of an amount screen: Esc abandons it, "+" calculator, "/" converter; "-", "*"
// and "%" have no action.
void setAmountScreenKeys();

}  // namespace mx::shell
