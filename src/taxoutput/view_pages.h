// The pages of the tax-return view: each writes its form text with the declaration's values
// over it through the report channel. False when the user stopped the page with End.
#pragma once

namespace mx::taxoutput {

bool VISSO1();   // identification
bool VISSO2();   // people with a position, holdings and partners
bool VISSO3();   // balance sheet
bool VISSO7();   // profit and loss, distribution of the result
bool VISSO10();  // changes in equity of the current year
bool VISSO12();  // tax base and gross tax, then page 14
bool VISSO14();  // net tax, withholdings and result
bool VISSO15();  // negative tax bases and other amounts carried forward
bool VISSO16();  // deductions carried forward (I)
bool VISSO17();  // deductions carried forward and of the year (II), reserves
bool VISSO21();  // tax group
bool VISSO22();  // reserves and cooperatives
bool VISSO23();  // mergers, divisions and exchanges of shares
bool VISSO24();  // economic interest groupings and joint ventures: imputation to members
bool VISSO26();  // joint taxation with the foral territories

}  // namespace mx::taxoutput
