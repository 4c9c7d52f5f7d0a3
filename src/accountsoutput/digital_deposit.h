// The digital deposit of the accounts: the data file DEPOSITO.XML written into the company's
// folder of the Registry's deposit program, and the notes and board certificate written as
// text documents in the working folder for that program to attach, then the marking question.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace mx::accountsoutput {

// Writes the deposit data file whole at the path given; false with the reason in `failure`.
using DepositWriter = std::function<bool(const std::filesystem::path& file, std::string& failure)>;

// The company's folder of the Registry's deposit program: D2_2019/NNN at the root of the drive
// (the parent of the working folder `workFolder`), each name found in any letter case.
std::filesystem::path depositFolder(const std::filesystem::path& workFolder, int company);
// "MEMORIAS/MEM19NNN.TXT" and "CERTIFIC/CER19NNN.TXT", relative to the working folder.
std::filesystem::path notesDocument(int company);
std::filesystem::path certificateDocument(int company);

// The deposit for the company in work; `kind` "1" (on a medium) or "2" (telematic filing).
void DEPOSDIG(char kind, const DepositWriter& writeDeposit);

}  // namespace mx::accountsoutput
