// The company line of row 1: the declaration in work as every screen shows it.
#pragma once

namespace mx::taxentry {

// Row 1: "Empresa    : ", the company number and its name (MNUMERO, MNOMBRE).
void drawCompanyLine();

}  // namespace mx::taxentry
