// The deposit data file DEPOSITO.XML of a company: a header and a flat list of coded values
// (identification, staff, period, balance sheet, profit and loss, distribution of the result,
// the fixed declarations, the certifying administrators, the presenter and the registry data)
// under the codes of the Registry's small-company model, read by the Registry's deposit
// program.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "platform/money.h"
#include "store/working_set.h"

namespace mx::accountsoutput {

// The identification code the Registry's deposit program expects under code 8081010.
inline constexpr std::string_view kDepositIdentification = "201900000001P00001";

// The fields of the company record the file carries, as stored (code page 850, with their
// trailing blanks).
struct DepositCompany {
  std::string NIF, NOMBRE;
  std::string CODIGVIA, NOMBRVIA, NUMERVIA, ESCALVIA, PISOVIA, PUERTVIA;
  std::string MUNIC, CODIGPOS, TELEFONO, CNAE;
  std::string TOMO, FOLIO, HOJA;
  platform::Date PERINI, PERFIN;
};

// The presenter's settings (MMEMPRE...), as stored.
struct DepositPresenter {
  std::string MMEMPRENOM, MMEMPRENIF, MMEMPREDIR, MMEMPRENUM, MMEMPRECOD, MMEMPREMUN, MMEMPRETEL,
      MMEMPRECOR;
};

// Everything the file is made from.
struct DepositData {
  DepositCompany company;
  DepositPresenter presenter;
  std::vector<std::string> I2, I3, I4;  // the lines of the text sections, in list order
  // Slot 1 of the notes section "M6": current-year record, previous-year record.
  platform::Money notesCurrent, notesPrevious;
  store::WorkingSet ws;  // A_ACTI1/2, A_PASI1/2, A_RESU1/2, A_DIST1/2
};

// The deposit file's character conversion of a code-page-850 text: trailing blanks removed;
// digits, letters, blanks and the common signs kept; n, N, C, c and the small accented vowels
// made plain; every other character a blank; "&", "<" and ">" written as XML entities.
std::string F_ALFAXML(std::string_view text);

// The bytes of the file: lines introduced by CR LF, the first at the very start, nothing after
// the last element.
std::string depositBytes(const DepositData& data);

// The file of `data` written whole at `file` (under a temporary name, then renamed) or not at
// all. False with the message (code page 850) when it was not written.
bool writeDepositFile(const std::filesystem::path& file, const DepositData& data,
                      std::string& failure);

// Writes DEPOSITO.XML of the company in work at `file`, whole or not at all. False with the
// message (code page 850) when it was not written.
bool CUEN_XML(const std::filesystem::path& file, std::string& failure);

}  // namespace mx::accountsoutput
