// The three state fields of the company record that the closing step sets and the output
// menus read: ESTADO (the tax return), CUENTA (balance sheet and profit and loss) and MEMORIA
// (notes, management report and board certificate). Each holds "  " (being entered), "L "
// (ESTADO only: tax computed), "- " (closed, printing pending) or "+ " (closed and printed).
#pragma once

#include <string>
#include <string_view>

namespace mx::accountsentry {

// The tax return may be closed: its tax was computed, or it was closed already.
bool taxComputed(std::string_view estado);
// The tax-return view and its submission file are open: the return is closed.
bool taxReturnClosed(std::string_view estado);
// The accounts view and the digital deposit are open: neither the figures nor the notes are
// still being entered.
bool accountsClosed(std::string_view cuenta, std::string_view memoria);

// What a closing answer ("+" close, "-" leave open) and, after "+", the printing answer ("+"
// printed, anything else pending) make of a state field.
std::string closedState(char close, char printed);

}  // namespace mx::accountsentry
