// The settings file codec: a sequence of named, typed variables followed by 0x1A, read and
// written to the byte (32-byte headers, little-endian lengths, doubles for numbers and dates).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/date.h"
#include "platform/files.h"

namespace mx::platform {

// The value of a record of a type this codec does not know: only its type code (offset 11).
struct OtherType {
  unsigned char code = 0;
  bool operator==(const OtherType&) const = default;
};

struct MemVar {
  std::string name;  // at most 10 ASCII characters
  // text (cp850), number, date (a date-time reads as its day), logical, or a foreign record
  using Value = std::variant<std::string, double, Date, bool, OtherType>;
  Value value;
  int width = 0;     // numbers: display width
  int decimals = 0;  // numbers: decimals
  // The record's bytes as read (header and value). While the variable still holds what they
  // say, they are written back unchanged: a date-time keeps its time, a foreign record its type.
  std::string record = {};
};

// A settings file is a few kilobytes; anything past this is no settings file.
inline constexpr std::size_t kMaxMemFileSize = std::size_t{1} << 20;

// Encodes variables into the file's bytes (headers, values, the closing 0x1A).
std::string encodeMemFile(const std::vector<MemVar>& vars);
// Decodes the file's bytes; a record of an unknown type is its header alone, and a short read
// of a value ends that record without a variable. Never throws on bad bytes.
std::vector<MemVar> decodeMemFile(std::string_view bytes);

struct MemFileRead {
  FileProblem problem = FileProblem::None;
  int error = 0;  // errno, for Unreadable
  std::vector<MemVar> vars;
  explicit operator bool() const { return problem == FileProblem::None; }
};

// Reads a settings file: a regular file of at most kMaxMemFileSize bytes, else the problem.
MemFileRead readMemFile(const std::filesystem::path& file);
// Writes a settings file whole (flushed, under a temporary name renamed into place); false
// when that fails, and the old file then stays as it was.
bool writeMemFile(const std::filesystem::path& file, const std::vector<MemVar>& vars);

}  // namespace mx::platform
