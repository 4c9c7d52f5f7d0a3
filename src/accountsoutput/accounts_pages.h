// The pages of the accounts view: each writes its form text with the company's figures and
// data over it through the report channel. False when the user stopped the page with End.
#pragma once

namespace mx::accountsoutput {

bool VISCU1();      // balance sheet, current and previous year
bool VISCU2();      // profit and loss, current and previous year
bool equityPage();  // changes in equity, previous and current year
bool F_VISCUM1();   // notes document
bool VISCUI();      // management report
// Board certificate; `depositKind` "2" (telematic filing) chooses the second wording of the
// deposit lines, any other kind the first.
bool VISCUC(char depositKind);
bool VISCUR();  // administrators list

}  // namespace mx::accountsoutput
