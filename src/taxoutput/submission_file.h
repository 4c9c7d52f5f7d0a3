// The tax agency's submission file of a company: its name and folder at the drive root, the
// envelope (opening tag, auxiliary record, closing tag), the page records with their sheets, and
// F_CREAFICH, which writes it whole or not at all. The page bodies are tables of fields.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table.h"
#include "shell/field_table.h"

namespace mx::taxoutput {

// The tax number of the program's developer and the program version, as the auxiliary record
// carries them.
inline constexpr std::string_view kDeveloperNif = "12345678Z";
inline constexpr std::string_view kProgramVersion = "2.00";

// Where a page body starts in its record: after "<T200", the tag and the sheet indicator.
inline constexpr int kBodyFirstPosition = 13;

// "20019007.SOC" for company 7.
std::string submissionName(int company);
// AEAT/200/20019NNN.SOC in the parent of the working folder, each folder found in any letter
// case (and named in capitals when it does not exist yet).
std::filesystem::path submissionPath(const std::filesystem::path& workFolder, int company);
// "AEAT 200 20019007.SO": the file's path from the drive root, cleaned and cut to 20, as page 1
// carries it.
std::string fileReference(int company);

// One page of the file.
struct SubmissionPage {
  std::string_view code;                              // "1 ", "4B", "D "
  std::string_view tag;                               // "01000>", "14B00>", "DID00>"
  int trailer = 200;                                  // blanks after the body
  bool (*written)(const shell::PageData&) = nullptr;  // its condition; none: always written
  const shell::PageTable* table = nullptr;            // its body; none: not laid out yet
};

// The pages of the choice "P " (without the changes in equity) or "E " (with them), in the
// file's order, each with its condition.
std::vector<SubmissionPage> pageList(std::string_view choice);

// The opening tag and the auxiliary record; the closing tag.
std::string fileOpening();
std::string fileClosing();

// The whole file for the pages (each written when its condition holds, as many sheets as it
// asks for). False, with the message for the message line (code page 850), when a page has no
// layout or a value does not fit its field; `bytes` is then left empty.
bool submissionBytes(std::span<const SubmissionPage> pages, shell::PageData& data,
                     std::string& bytes, std::string& failure);

// The file for the pages, written whole at `file` (its folder created when missing) or not at
// all. False with the message (code page 850) when it was not written.
bool writeSubmissionFile(const std::filesystem::path& file, std::span<const SubmissionPage> pages,
                         shell::PageData& data, std::string& failure);

// The fields of the company record the pages read, from the current record of SOCEMPRE.
shell::CompanyFields companyFields(const platform::Table& empre);

// F_CREAFICH: the file of the page choice ("P " or "E ") for the company in work, from its
// record and sections in the program's tables, the working set, the settings (MMEMREFER) and
// today's date of the run, at the drive root of the working folder. False with the message
// (code page 850) when it was not written.
bool F_CREAFICH(std::string_view choice, std::string& failure);
// The same writing `pages` in place of the whole list of the choice.
bool F_CREAFICH(std::string_view choice, std::span<const SubmissionPage> pages,
                std::string& failure);

}  // namespace mx::taxoutput
