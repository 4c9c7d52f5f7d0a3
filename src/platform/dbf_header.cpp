/*
 * Reads, checks and writes the header of dBASE III table files. parseDbfHeader checks the 32-byte
 * file descriptor and walks the 32-byte field descriptors up to the 0x0D terminator. On the way it
 * computes each field's offset in a record and checks that header length, record length, field
 * names and widths, and file size agree. It throws TableError, with a kind, at the first mismatch.
 * readDbfHeader reads the header bytes from an open descriptor for it. checkFieldDefs applies the
 * same rules to fields about to be created, before encodeDbfHeader lays them out.
 * encodeDateAndCount and decodeCount handle the seven bytes of update date and record count.
 */
#include "platform/dbf_header.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "platform/ascii_case.h"
#include "platform/file_io.h"

namespace mx::platform {
namespace {
constexpr unsigned char kVersion = 0x03;
constexpr unsigned char kFieldTerminator = 0x0D;
// Written into byte 29 of each header encodeDbfHeader makes; parsing does not look at it.
constexpr unsigned char kCodePage850 = 0x02;  // language driver id of code page 850
constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kMaxFields = 255;
// Some writers leave bytes between the terminator and the first record; more than this is
// not a header any known writer makes.
constexpr std::uint32_t kMaxHeaderPadding = 263;

// Little-endian: the bytes 0x41 0x01 give 0x0141, that is 321.
std::uint32_t le16(std::string_view b, std::size_t at) {
  return std::uint32_t(static_cast<unsigned char>(b[at])) |
         std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t le32(std::string_view b, std::size_t at) {
  return le16(b, at) | le16(b, at + 2) << 16;
}
void putLe(std::string& b, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

[[noreturn]] void fail(TableError::Kind kind, const std::filesystem::path& file,
                       const std::string& what) {
  throw TableError(kind, file, what);
}

// A valid name has 1 to 10 ASCII letters, digits or underscores and starts with a letter. Case is
// allowed here; callers upper-case the name.
bool validName(std::string_view name) {
  if (name.empty() || name.size() > 10) return false;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  return true;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = asciiUpper(c);
  return out;
}

// Width rules shared by reading and creating; maxChar differs (255 read, 254 written).
std::string widthProblem(const FieldDef& f, int maxChar) {
  // Returns an empty string when the field passes.
  switch (f.type) {
    case FieldType::Character:
      if (f.length < 1 || f.length > maxChar) return "bad width of text field " + f.name;
      return {};
    case FieldType::Numeric:
      if (f.length < 1 || f.length > 19) return "bad width of numeric field " + f.name;
      // A numeric field with decimals needs width for at least one more character. Width 5 with 2
      // decimals passes; width 2 with 2 decimals fails. No decimals fit any width.
      if (f.decimals < 0 || (f.decimals > 0 && f.decimals >= f.length))
        return "bad decimals of numeric field " + f.name;
      return {};
    case FieldType::Date:
      if (f.length != 8) return "bad width of date field " + f.name;
      return {};
    case FieldType::Logical:
      if (f.length != 1) return "bad width of logical field " + f.name;
      return {};
  }
  // Reached only for a type value outside the four cases.
  return "unknown type of field " + f.name;
}

bool knownType(char t) {
  return t == 'C' || t == 'N' || t == 'D' || t == 'L';
}
}  // namespace

std::uint32_t headerLengthOf(std::string_view first32) {
  return le16(first32, 8);
}

DbfLayout parseDbfHeader(std::string_view header, std::uint64_t fileSize,
                         const std::filesystem::path& file) {
  using K = TableError::Kind;
  // The first 32 bytes are checked for presence before the version byte and the lengths are read
  // from them.
  if (header.size() < kDescriptorSize) fail(K::Truncated, file, "file shorter than a header");
  if (static_cast<unsigned char>(header[0]) != kVersion) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "not a dBASE III table (version byte 0x%02X)",
                  static_cast<unsigned char>(header[0]));
    fail(K::BadHeader, file, buf);
  }
  DbfLayout layout;
  layout.count = le32(header, 4);
  layout.headerLength = le16(header, 8);
  layout.recordLength = le16(header, 10);
  // 65 is the least a header can be: the file descriptor, one field descriptor and the terminator
  // byte.
  if (layout.headerLength < 2 * kDescriptorSize + 1)
    fail(K::BadHeader, file, "header length too small for one field");
  // The header can be shorter than its stated length when readDbfHeader got fewer bytes from the
  // file.
  if (header.size() < layout.headerLength) fail(K::Truncated, file, "header cut short");

  std::size_t pos = kDescriptorSize;
  std::set<std::string> names;
  // Offsets start at 1 because the first byte of each record is the deletion flag. Fields 10 and 8
  // wide get offsets 1 and 11, and a record length of 19.
  int offset = 1;
  while (true) {
    // Checked before header[pos] is read, so the search for the terminator stays inside the stated
    // header.
    if (pos >= layout.headerLength)
      fail(K::BadHeader, file, "header length inconsistent with the fields: no terminator");
    if (static_cast<unsigned char>(header[pos]) == kFieldTerminator) break;
    if (pos + kDescriptorSize > layout.headerLength)
      fail(K::BadHeader, file, "header length inconsistent with the fields");
    if (layout.fields.size() == kMaxFields) fail(K::BadHeader, file, "too many fields");
    std::string_view d = header.substr(pos, kDescriptorSize);
    std::string_view raw = d.substr(0, 11);
    // The name ends at the first NUL within the 11 bytes. With no NUL the name is 11 bytes long
    // and is rejected.
    std::string_view name = raw.substr(0, std::min(raw.find('\0'), raw.size()));
    if (name.size() == 11 || !validName(name))
      fail(K::BadHeader, file,
           "bad field name in descriptor " + std::to_string(layout.fields.size() + 1));
    FieldDef f;
    f.name = upper(name);
    if (!knownType(d[11])) fail(K::BadHeader, file, "unknown type of field " + f.name);
    f.type = static_cast<FieldType>(d[11]);
    // Width and decimals are unsigned bytes, so widths run up to 255. Decimals are kept only for
    // numeric fields.
    f.length = static_cast<unsigned char>(d[16]);
    f.decimals = f.type == FieldType::Numeric ? static_cast<unsigned char>(d[17]) : 0;
    if (f.length == 0) fail(K::BadHeader, file, "zero width of field " + f.name);
    if (std::string problem = widthProblem(f, 255); !problem.empty())
      fail(K::BadHeader, file, problem);
    // Names are compared after upper-casing, so "amount" and "AMOUNT" count as the same field.
    if (!names.insert(f.name).second) fail(K::BadHeader, file, "field " + f.name + " twice");
    layout.offsets.push_back(offset);
    offset += f.length;
    layout.fields.push_back(std::move(f));
    pos += kDescriptorSize;
  }
  if (layout.fields.empty()) fail(K::BadHeader, file, "no fields");
  // pos is now the terminator's position. The stated header length may exceed pos + 1 by at most
  // kMaxHeaderPadding bytes.
  if (layout.headerLength > pos + 1 + kMaxHeaderPadding)
    fail(K::BadHeader, file, "header length inconsistent with the fields");
  if (static_cast<std::uint32_t>(offset) != layout.recordLength)
    fail(K::BadHeader, file, "record length is not the sum of the field widths");
  // The product is taken in 64 bits so a large count cannot wrap. A file longer than needed
  // passes, for example one with records appended after the count was read.
  const std::uint64_t needed =
      std::uint64_t(layout.headerLength) + std::uint64_t(layout.count) * layout.recordLength;
  if (needed > fileSize)
    fail(K::Truncated, file,
         "the header counts " + std::to_string(layout.count) + " records; the file holds fewer");
  return layout;
}

DbfLayout readDbfHeader(int fd, const std::filesystem::path& file) {
  // The header (and its count) first, the size after: an append by another copy writes its
  // record before the count, so a size read later always holds the records counted.
  auto size = [&] {
    struct stat st {};
    if (fileIo().fstat(fd, &st) != 0) fail(TableError::Kind::Io, file, std::strerror(errno));
    return static_cast<std::uint64_t>(st.st_size);
  };
  std::string first(kDescriptorSize, '\0');
  ssize_t got = readFully(fd, first.data(), first.size(), 0);
  if (got < 0) fail(TableError::Kind::Io, file, std::strerror(errno));
  // A short file still goes through parseDbfHeader, which reports it as Truncated.
  if (static_cast<std::size_t>(got) < kDescriptorSize)
    return parseDbfHeader(first.substr(0, static_cast<std::size_t>(got)), size(), file);
  // At least 32 bytes are read, so a header length smaller than that still reaches the checks in
  // parseDbfHeader.
  std::string header(std::max<std::uint32_t>(headerLengthOf(first), kDescriptorSize), '\0');
  got = readFully(fd, header.data(), header.size(), 0);
  if (got < 0) fail(TableError::Kind::Io, file, std::strerror(errno));
  header.resize(static_cast<std::size_t>(got));
  return parseDbfHeader(header, size(), file);
}

void checkFieldDefs(const std::vector<FieldDef>& fields, const std::filesystem::path& file) {
  using K = TableError::Kind;
  if (fields.empty() || fields.size() > kMaxFields)
    fail(K::BadArgument, file, "bad number of fields");
  std::set<std::string> names;
  // record starts at 1 for the deletion flag. The total must fit the two-byte record length of the
  // header.
  long record = 1;
  for (const FieldDef& f : fields) {
    if (!validName(f.name)) fail(K::BadArgument, file, "bad field name '" + f.name + "'");
    if (!knownType(static_cast<char>(f.type)))
      fail(K::BadArgument, file, "unknown type of field " + f.name);
    if (f.type != FieldType::Numeric && f.decimals != 0)
      fail(K::BadArgument, file, "decimals on non-numeric field " + f.name);
    if (std::string problem = widthProblem(f, 254); !problem.empty())
      fail(K::BadArgument, file, problem);
    // Duplicates are found after upper-casing, since the header stores names in upper case.
    if (!names.insert(upper(f.name)).second)
      fail(K::BadArgument, file, "field " + f.name + " twice");
    record += f.length;
  }
  if (record > 65535) fail(K::BadArgument, file, "record too long");
}

std::string encodeDateAndCount(Date date, std::uint32_t count) {
  std::string b(7, '\0');
  if (!date.empty()) {
    // The year is kept as years since 1900, modulo 256. An empty date leaves the three bytes zero.
    b[0] = static_cast<char>((date.year() - 1900) & 0xFF);
    b[1] = static_cast<char>(date.month());
    b[2] = static_cast<char>(date.day());
  }
  putLe(b, 3, count, 4);
  return b;
}

std::uint32_t decodeCount(std::string_view dateAndCount) {
  // The count is taken from the last four bytes of the slice, so the slice must end right after
  // the count.
  return le32(dateAndCount, dateAndCount.size() - 4);
}

std::string encodeDbfHeader(const std::vector<FieldDef>& fields, std::uint32_t count, Date date) {
  // One 32-byte descriptor per field, plus the file descriptor and the terminator: 3 fields give
  // 129 bytes.
  const std::size_t headerLength = kDescriptorSize * (fields.size() + 1) + 1;
  std::string h(headerLength, '\0');
  h[0] = static_cast<char>(kVersion);
  h.replace(kDateOffset, 7, encodeDateAndCount(date, count));
  std::uint32_t recordLength = 1;
  for (const FieldDef& f : fields) recordLength += f.length;
  putLe(h, 8, static_cast<std::uint32_t>(headerLength), 2);
  putLe(h, 10, recordLength, 2);
  h[29] = static_cast<char>(kCodePage850);
  std::size_t pos = kDescriptorSize;
  for (const FieldDef& f : fields) {
    const std::string name = upper(f.name);
    // The bytes after the name stay zero, which parseDbfHeader reads as the end of the name.
    // Nothing is checked here; checkFieldDefs holds the rules that keep names within 10 bytes and
    // widths within one byte.
    h.replace(pos, name.size(), name);
    h[pos + 11] = static_cast<char>(f.type);
    h[pos + 16] = static_cast<char>(f.length);
    h[pos + 17] = static_cast<char>(f.type == FieldType::Numeric ? f.decimals : 0);
    pos += kDescriptorSize;
  }
  // The terminator comes right after the last descriptor with no padding, so the header length is
  // pos + 1.
  h[pos] = static_cast<char>(kFieldTerminator);
  return h;
}

}  // namespace mx::platform
