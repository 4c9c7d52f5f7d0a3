// Creating a company: the "Alta Número" prompt that gives a company being created (MNUMERO
// 999) its number, typed or the next free one, and the company record that reserves it.
#pragma once

namespace mx::taxentry {

// Called by the identification screen once its first page of a new company is accepted.
// Asks for the number ("-" leaves, "+" takes the next free one) until a free one is given.
// Numbers are handed out under a lock on the first record, in key order, of SOCTEXTO, waited
// for without limit, so two users never get the same one; deleted companies keep theirs. The
// numbers taken are read from the company table itself, never from its index alone.
// On success MNUMERO and MREGISLIS name the new record (NUMERO set, CARACTER "R " as the
// reservation held, no lock held), the working set is back at its new-company values, and the
// result is true. When the user leaves, row 1 is cleared, nothing is created and the result is
// false.
bool createCompany();

}  // namespace mx::taxentry
