/*
 * This file reads the company's I4 list into Administrator values and answers questions about them
 * for the certificate and the list page. readAdministrators takes the records two at a time: the
 * first gives the name, the position code and the certify and sign marks, the second the
 * appointment and registry details. companyAdministrators feeds it the list read from CARAC for
 * the company in work. positionName maps codes to A_CARGO names, which certifierPositions uses.
 */
#include "accountsoutput/administrators.h"

#include "accountsoutput/text_page.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace mx::accountsoutput {

std::vector<Administrator> readAdministrators(const std::vector<std::string>& list) {
  std::vector<Administrator> people;
  for (std::size_t i = 0; i < list.size(); i += 2) {
    const std::string& first = list[i];
    const std::string second = i + 1 < list.size() ? list[i + 1] : std::string();
    Administrator a;
    a.name = slice(first, 11, 35);
    a.position = slice(first, 47, 1)[0];
    a.certifies = slice(first, 49, 1) == "+";
    a.signs = slice(first, 51, 1) == "+";
    a.appointed = slice(second, 1, 8);
    a.years = slice(second, 9, 2);
    a.volume = slice(second, 26, 5);
    a.folio = slice(second, 31, 5);
    a.entry = slice(second, 36, 1);
    people.push_back(std::move(a));
  }
  return people;
}

std::vector<Administrator> companyAdministrators() {
  return readAdministrators(
      store::readList(store::areas()["CARAC"], store::runState().MNUMERO, "I4"));
}

std::string_view positionName(char code) {
  // Codes '1' to '9' index A_CARGO 0 to 8, so '3' reads A_CARGO[2]. The codes '0', blank and 'R'
  // take entries 9, 10 and 11.
  if (code >= '1' && code <= '9') return store::A_CARGO[static_cast<std::size_t>(code - '1')];
  switch (code) {
    case '0':
      return store::A_CARGO[9];
    case ' ':
      return store::A_CARGO[10];
    case 'R':
      return store::A_CARGO[11];
    default:
      return "              ";
  }
}

std::string certifierPositions(const std::vector<Administrator>& people) {
  std::string out;
  for (const Administrator& a : people)
    if (a.certifies && a.position >= '1' && a.position <= '9')
      out += std::string(positionName(a.position)) + " ";
  return out;
}

bool allSign(const std::vector<Administrator>& people) {
  for (const Administrator& a : people)
    if (a.position >= '1' && a.position <= '8' && !a.signs) return false;
  return true;
}

}  // namespace mx::accountsoutput
