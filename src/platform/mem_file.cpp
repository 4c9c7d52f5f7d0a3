#include "platform/mem_file.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace mx::platform {
namespace {
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kNameField = 11;
constexpr std::size_t kMaxName = 10;
constexpr std::size_t kMaxText = 65534;  // the stored length counts the terminator in 16 bits
constexpr char kEndOfFile = 0x1A;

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
  constexpr double kLastDay = 1e8;
  if (!std::isfinite(value) || value < 0 || value > kLastDay) return Date();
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
    const auto stored = static_cast<std::uint16_t>(size + 1);
    out += header(var, kText, static_cast<std::uint8_t>(stored & 0xFF),
                  static_cast<std::uint8_t>(stored >> 8));
    out.append(text, 0, size);
    out.push_back('\0');
  }
  void operator()(double number) const {
    const int decimals = std::clamp(var.decimals, 0, 254);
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
};
}  // namespace

std::string encodeMemFile(const std::vector<MemVar>& vars) {
  std::string out;
  for (const MemVar& var : vars) std::visit(Encoder{var, out}, var.value);
  out.push_back(kEndOfFile);
  return out;
}

std::vector<MemVar> decodeMemFile(std::string_view bytes) {
  std::vector<MemVar> vars;
  std::size_t pos = 0;
  while (bytes.size() - pos >= kHeaderSize) {
    const std::string_view head = bytes.substr(pos, kHeaderSize);
    pos += kHeaderSize;
    std::string_view name = head.substr(0, kNameField - 1);  // offset 10 always ends the name
    name = name.substr(0, std::min(name.find('\0'), name.size()));
    const unsigned char type = byteAt(head, 11) & ~kTypeFlag;
    const std::size_t left = bytes.size() - pos;

    MemVar var{std::string(name), std::string(), 0, 0};
    switch (type) {
      case kText: {
        const std::size_t stored = byteAt(head, 16) | (std::size_t{byteAt(head, 17)} << 8);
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
        continue;  // an unknown type: only its header is skipped
    }
    vars.push_back(std::move(var));
  }
  return vars;
}

std::optional<std::vector<MemVar>> readMemFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return decodeMemFile(bytes);
}

bool writeMemFile(const std::filesystem::path& file, const std::vector<MemVar>& vars) {
  const std::string bytes = encodeMemFile(vars);
  std::filesystem::path temp = file;
  temp += ".tmp" + std::to_string(::getpid());  // two copies saving at once do not collide
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace mx::platform
