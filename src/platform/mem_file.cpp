/*
 * Encodes and decodes the settings file: each variable is a 32-byte header followed by its value,
 * and the file ends with 0x1A. The name sits in bytes 0 to 9, the type code with 0x80 set in byte
 * 11, and two length bytes in 16 and 17. decodeMemFile walks the headers until fewer than 32 bytes
 * remain and keeps each record's raw bytes in its variable. encodeMemFile writes those bytes back
 * unchanged when decoding them again yields the same variable, and otherwise encodes the value
 * afresh through Encoder.
 */
#include "platform/mem_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/replace_file.h"
#include "platform/table_error.h"

namespace mx::platform {
namespace {
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kNameField = 11;
// At most 10 name bytes are written, so byte 10 of the 11-byte name field stays zero.
constexpr std::size_t kMaxName = 10;
constexpr std::size_t kMaxText = 65534;  // the stored length counts the terminator in 16 bits
constexpr char kEndOfFile = 0x1A;

// Compared after the 0x80 flag of byte 11 is cleared.
constexpr unsigned char kText = 'C', kNumber = 'N', kDate = 'D', kLogical = 'L', kDateTime = 'T';
constexpr unsigned char kTypeFlag = 0x80;

void putDouble(std::string& out, double value) {
  static_assert(std::endian::native == std::endian::little, "the file stores little-endian");
  char raw[8];
  std::memcpy(raw, &value, sizeof raw);
  out.append(raw, sizeof raw);
}

double getDouble(std::string_view bytes) {
  double value;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

unsigned char byteAt(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

std::uint8_t clampByte(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// A stored date is a double holding the Julian day; a date-time adds the time as a fraction.
// Values that are no day at all read as the empty date.
Date dateFromDouble(double value) {
  // Rejecting NaN, infinities, negatives and huge values first keeps the conversion to long
  // defined.
  constexpr double kLastDay = 1e8;
  if (!std::isfinite(value) || value < 0 || value > kLastDay) return Date();
  // floor drops a date-time's fraction, so 2451545.75 reads as day 2451545.
  return Date::fromJulian(static_cast<long>(std::floor(value)));
}

std::string header(const MemVar& var, unsigned char type, std::uint8_t len0, std::uint8_t len1) {
  std::string h(kHeaderSize, '\0');
  std::memcpy(h.data(), var.name.data(), std::min(var.name.size(), kMaxName));
  h[11] = static_cast<char>(type | kTypeFlag);
  h[16] = static_cast<char>(len0);
  h[17] = static_cast<char>(len1);
  return h;
}

struct Encoder {
  const MemVar& var;
  std::string& out;

  void operator()(const std::string& text) const {
    const std::size_t size = std::min(text.size(), kMaxText);
    // The stored length counts the terminating zero, so "abc" stores 4 as bytes 0x04, 0x00.
    const auto stored = static_cast<std::uint16_t>(size + 1);
    out += header(var, kText, static_cast<std::uint8_t>(stored & 0xFF),
                  static_cast<std::uint8_t>(stored >> 8));
    out.append(text, 0, size);
    out.push_back('\0');
  }
  void operator()(double number) const {
    const int decimals = std::clamp(var.decimals, 0, 254);
    // The stored width counts the point and the decimals: width 5 with 2 decimals stores 8 and 2,
    // and decoding subtracts the 3 again.
    const int width = var.width + (decimals > 0 ? decimals + 1 : 0);
    out += header(var, kNumber, clampByte(width), clampByte(decimals));
    putDouble(out, number);
  }
  void operator()(Date date) const {
    out += header(var, kDate, 1, 0);
    putDouble(out, static_cast<double>(date.julian()));
  }
  void operator()(bool flag) const {
    out += header(var, kLogical, 1, 0);
    out.push_back(flag ? '\1' : '\0');
  }
  // Only the header is written, since decoding took no value bytes for an unknown type.
  void operator()(OtherType other) const { out += header(var, other.code, 0, 0); }
};

// Numbers compare by their bits, so that a NaN read is a NaN kept. The settings file stores
// its numbers as IEEE doubles; none of them is an amount.
bool sameValue(const MemVar& a, const MemVar& b) {
  const auto* x = std::get_if<double>(&a.value);
  const auto* y = std::get_if<double>(&b.value);
  if (x && y) return std::memcmp(x, y, sizeof *x) == 0;
  return a.value == b.value;
}

// Whether the variable still holds what its record as read says.
bool holdsItsRecord(const MemVar& var) {
  if (var.record.empty()) return false;
  // A changed name, width, decimals or value makes the variable encode afresh; an unchanged date
  // read from a date-time record keeps its time.
  const std::vector<MemVar> read = decodeMemFile(var.record);
  return read.size() == 1 && read[0].name == var.name && read[0].width == var.width &&
         read[0].decimals == var.decimals && sameValue(read[0], var);
}
}  // namespace

std::string encodeMemFile(const std::vector<MemVar>& vars) {
  std::string out;
  for (const MemVar& var : vars) {
    if (holdsItsRecord(var))
      out += var.record;
    else
      std::visit(Encoder{var, out}, var.value);
  }
  out.push_back(kEndOfFile);
  return out;
}

std::vector<MemVar> decodeMemFile(std::string_view bytes) {
  std::vector<MemVar> vars;
  std::size_t pos = 0;
  // Values are taken only after being checked against what is left, so pos never passes the end
  // and the subtraction cannot wrap; a trailing 0x1A or partial header ends the loop.
  while (bytes.size() - pos >= kHeaderSize) {
    const std::size_t start = pos;
    const std::string_view head = bytes.substr(pos, kHeaderSize);
    pos += kHeaderSize;
    std::string_view name = head.substr(0, kNameField - 1);  // offset 10 always ends the name
    // The name ends at its first zero byte, or at byte 10.
    name = name.substr(0, std::min(name.find('\0'), name.size()));
    const unsigned char type = byteAt(head, 11) & ~kTypeFlag;
    const std::size_t left = bytes.size() - pos;

    MemVar var{std::string(name), std::string(), 0, 0};
    switch (type) {
      case kText: {
        // A stored length of 0 gives empty text and consumes no bytes.
        const std::size_t stored = byteAt(head, 16) | (std::size_t{byteAt(head, 17)} << 8);
        // A short value ends decoding, returning the variables read so far without this one.
        if (left < stored) return vars;
        var.value = std::string(bytes.substr(pos, stored > 0 ? stored - 1 : 0));
        pos += stored;
        break;
      }
      case kNumber: {
        if (left < 8) return vars;
        const int decimals = byteAt(head, 17);
        var.value = getDouble(bytes.substr(pos, 8));
        var.decimals = decimals;
        // max keeps the width at zero when byte 16 is smaller than the decimals part.
        var.width = std::max(0, byteAt(head, 16) - (decimals > 0 ? decimals + 1 : 0));
        pos += 8;
        break;
      }
      case kDate:
      case kDateTime:
        if (left < 8) return vars;
        var.value = dateFromDouble(getDouble(bytes.substr(pos, 8)));
        pos += 8;
        break;
      case kLogical:
        if (left < 1) return vars;
        var.value = byteAt(bytes, pos) != 0;
        pos += 1;
        break;
      default:
        // The whole byte 11 is kept, flag included, so the header encodes back as it was read.
        var.value = OtherType{byteAt(head, 11)};  // only its header is taken
        break;
    }
    // Header plus the value bytes exactly as consumed, for holdsItsRecord.
    var.record = std::string(bytes.substr(start, pos - start));
    vars.push_back(std::move(var));
  }
  return vars;
}

MemFileRead readMemFile(const std::filesystem::path& file) {
  FileBytes bytes = readRegularFile(file, kMaxMemFileSize);
  MemFileRead out;
  out.problem = bytes.problem;
  out.error = bytes.error;
  if (bytes) out.vars = decodeMemFile(bytes.bytes);
  return out;
}

bool writeMemFile(const std::filesystem::path& file, const std::vector<MemVar>& vars) {
  try {
    // A failed replacement surfaces as TableError and becomes false; other exceptions pass
    // through.
    replaceFile(file, encodeMemFile(vars));
    return true;
  } catch (const TableError&) {
    return false;
  }
}

}  // namespace mx::platform
