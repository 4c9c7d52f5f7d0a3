// What the user is told when a table or index file cannot be used: a short Spanish message
// naming the file and what to do, while the engine's own detail goes to the log file of the
// working folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/table_error.h"

namespace mx::store {

// The log file, in the working folder (the folder of the tables).
inline constexpr std::string_view kLogName = "MERIDAX.LOG";

// The message for the message line (code page 850), without the "¡ ... !" around it; at
// most kMaxTableMessage characters with a file name of 12.
inline constexpr std::size_t kMaxTableMessage = 55;
std::string tableErrorMessage(const platform::TableError& e);

// Appends one line, "YYYY-MM-DD hh:mm:ss " and the text, to MERIDAX.LOG in `folder`. Never
// throws: a log that cannot be written is given up silently.
void appendToLog(const std::filesystem::path& folder, std::string_view text) noexcept;
// Logs the engine's detail of the error (its kind, the file's full path and its reason) in
// the folder of the file.
void logTableError(const platform::TableError& e) noexcept;

}  // namespace mx::store
