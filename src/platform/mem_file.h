// The settings file codec: a sequence of named, typed variables followed by 0x1A, read and
// written to the byte (32-byte headers, little-endian lengths, doubles for numbers and dates).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/date.h"

namespace mx::platform {

struct MemVar {
  std::string name;                                     // at most 10 ASCII characters
  std::variant<std::string, double, Date, bool> value;  // text (cp850), number, date, logical
  int width = 0;                                        // numbers: display width
  int decimals = 0;                                     // numbers: decimals
};

// Encodes variables into the file's bytes (headers, values, the closing 0x1A).
std::string encodeMemFile(const std::vector<MemVar>& vars);
// Decodes the file's bytes; records of unknown types are skipped and a short read of a value
// ends that record without a variable. Never throws on bad bytes.
std::vector<MemVar> decodeMemFile(std::string_view bytes);

// Whole-file read and write. read: nothing when the file cannot be opened. write: the bytes go
// to a temporary file renamed into place; false when that fails (the old file stays whole).
std::optional<std::vector<MemVar>> readMemFile(const std::filesystem::path& file);
bool writeMemFile(const std::filesystem::path& file, const std::vector<MemVar>& vars);

}  // namespace mx::platform
