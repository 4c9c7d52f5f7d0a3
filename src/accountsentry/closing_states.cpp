/*
 * Tests and builds the two-character codes of ESTADO, CUENTA and MEMORIA by exact comparison, so a
 * value padded any other way matches no code.
 */
#include "accountsentry/closing_states.h"

namespace mx::accountsentry {

bool taxComputed(std::string_view estado) {
  return estado == "L " || taxReturnClosed(estado);
}

bool taxReturnClosed(std::string_view estado) {
  return estado == "- " || estado == "+ ";
}

bool accountsClosed(std::string_view cuenta, std::string_view memoria) {
  return cuenta != "  " && memoria != "  ";
}

std::string closedState(char close, char printed) {
  if (close != '+') return "  ";
  return printed == '+' ? "+ " : "- ";
}

}  // namespace mx::accountsentry
