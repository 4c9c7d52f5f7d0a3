// The pages of the tax-return view: each writes its form text with the declaration's values
// over it through the report channel. False when the user stopped the page with End.
#pragma once

namespace mx::taxoutput {

bool VISSO1();   // identification
bool VISSO2();   // people with a position, holdings and partners
bool VISSO3();   // balance sheet
bool VISSO7();   // profit and loss, distribution of the result
bool VISSO12();  // tax base and gross tax, then page 14
bool VISSO14();  // net tax, withholdings and result
bool VISSO21();  // tax group
bool VISSO23();  // mergers, divisions and exchanges of shares

}  // namespace mx::taxoutput
