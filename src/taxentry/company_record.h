// The company record of the declaration in work as the entry screens use it: the company line
// of row 1, and the reset of the state fields (with the flush the settings ask for) that every
// save of the identification, balance and profit-and-loss data makes.
#pragma once

namespace mx::taxentry {

// Row 1: "Empresa    : ", the company number and its name (MNUMERO, MNOMBRE).
void drawCompanyLine();
// ESTADO, CUENTA and MEMORIA of the company record (MREGISLIS) become "  " under its lock;
// all tables are flushed when MMEMDOS is "-".
void resetDeclarationStates();

}  // namespace mx::taxentry
