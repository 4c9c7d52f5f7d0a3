// The members of the administrative body of the company in work, from the pairs of records of
// its list I4, as the certificate and the administrators list read them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mx::accountsoutput {

struct Administrator {
  std::string name;  // 35 characters
  char position = ' ';
  bool certifies = false;
  bool signs = false;
  std::string appointed;  // "dd-mm-yy", 8 characters
  std::string years;      // 2 characters
  std::string volume;     // 5 characters
  std::string folio;      // 5 characters
  std::string entry;      // 1 character
};

// The pairs of the list in order (a last first record without its second one reads blanks).
std::vector<Administrator> readAdministrators(const std::vector<std::string>& list);
std::vector<Administrator> companyAdministrators();

// The 14-character name of a position code of the table A_CARGO; blanks for an unknown code.
std::string_view positionName(char code);

// The certifiers' positions: the names of codes "1" to "9" of those who certify, each followed
// by a blank, in list order.
std::string certifierPositions(const std::vector<Administrator>& people);
// False when some administrator with a code "1" to "8" does not sign the accounts.
bool allSign(const std::vector<Administrator>& people);

}  // namespace mx::accountsoutput
