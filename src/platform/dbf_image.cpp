/*
 * Loads a whole table file into memory, checks its header, and lets callers read, overwrite and
 * append fixed-width records before producing the complete file again. `read` and the field-list
 * constructor are the two ways to get an image. Both leave `layout_` describing the fields,
 * offsets, lengths and count, and `records_` holding exactly count × recordLength bytes. Every
 * record and field access checks its number against `layout_` and returns a view into `records_`.
 * `bytes` writes a fresh header from the current count and appends the end-of-file byte.
 */
#include "platform/dbf_image.h"

#include <cstring>
#include <limits>

#include "platform/ascii_case.h"
#include "platform/files.h"

namespace mx::platform {

namespace {
// Upper bound passed to readRegularFile; larger files are reported as TooLarge, which becomes
// BadHeader.
constexpr std::size_t kMaxTableFile = std::size_t{1} << 31;
}  // namespace

DbfImage DbfImage::read(const std::filesystem::path& name) {
  const std::filesystem::path file = findNoCase(name);
  FileBytes read = readRegularFile(file, kMaxTableFile);
  switch (read.problem) {
    case FileProblem::None:
      break;
    case FileProblem::Missing:
      throw TableError(TableError::Kind::NotFound, file, "no such table");
    case FileProblem::NotRegular:
      throw TableError(TableError::Kind::BadHeader, file, "not a regular file");
    case FileProblem::TooLarge:
      throw TableError(TableError::Kind::BadHeader, file, "too large");
    case FileProblem::Unreadable:
      throw TableError(TableError::Kind::Io, file,
                       std::string("cannot read: ") + std::strerror(read.error));
  }
  // headerLengthOf reads offsets 8 and 9, so at least the 32-byte fixed part must be present
  // before it is asked.
  if (read.bytes.size() < 32) throw TableError(TableError::Kind::Truncated, file, "no header");
  const std::uint32_t headerLength = headerLengthOf(std::string_view(read.bytes).substr(0, 32));
  // parseDbfHeader is given a view of headerLength bytes, so that many bytes must exist before the
  // substring is taken.
  if (headerLength > read.bytes.size())
    throw TableError(TableError::Kind::Truncated, file, "header cut short");
  DbfImage image;
  image.file_ = file;
  image.layout_ =
      parseDbfHeader(std::string_view(read.bytes).substr(0, headerLength), read.bytes.size(), file);
  // The count and record length are widened to size_t before multiplying, so the product does not
  // wrap in 32 bits.
  const std::size_t size = std::size_t{image.layout_.count} * image.layout_.recordLength;
  image.records_ = read.bytes.substr(image.layout_.headerLength, size);
  // substr silently returns fewer bytes when the file ends early; the size check turns that into
  // Truncated.
  if (image.records_.size() != size)
    throw TableError(TableError::Kind::Truncated, file, "records cut short");
  return image;
}

DbfImage::DbfImage(const std::vector<FieldDef>& fields) {
  checkFieldDefs(fields, "new table");
  const std::string header = encodeDbfHeader(fields, 0, Date::today());
  // The layout of a header this program wrote: parsed back rather than computed twice.
  layout_ = parseDbfHeader(header, header.size() + 1, "new table");
}

int DbfImage::fieldNumber(std::string_view name) const {
  for (std::size_t i = 0; i < layout_.fields.size(); ++i)
    if (equalNoCase(layout_.fields[i].name, name)) return static_cast<int>(i + 1);
  return 0;
}

std::string_view DbfImage::record(std::uint32_t n) const {
  if (n < 1 || n > layout_.count)
    throw TableError(TableError::Kind::BadArgument, file_, "no record " + std::to_string(n));
  // For example, record 3 with recordLength 20 starts at byte 40 of records_; n is known to be at
  // least 1 here.
  return std::string_view(records_).substr(std::size_t{n - 1} * layout_.recordLength,
                                           layout_.recordLength);
}

std::string_view DbfImage::field(std::uint32_t n, int number) const {
  if (number < 1 || number > static_cast<int>(layout_.fields.size()))
    throw TableError(TableError::Kind::BadArgument, file_, "no field " + std::to_string(number));
  const auto i = static_cast<std::size_t>(number - 1);
  // The offsets already count the flag byte at position 0 of each record, so the first field
  // starts at 1.
  return record(n).substr(static_cast<std::size_t>(layout_.offsets[i]),
                          static_cast<std::size_t>(layout_.fields[i].length));
}

void DbfImage::set(std::uint32_t n, int number, std::string_view stored) {
  const std::string_view at = field(n, number);
  if (stored.size() != at.size())
    throw TableError(TableError::Kind::BadArgument, file_,
                     "value of the wrong width for " + layout_.fields[number - 1].name);
  // `at` is a view into records_, so its distance from records_.data() is the field's byte offset
  // for the replacement.
  records_.replace(static_cast<std::size_t>(at.data() - records_.data()), stored.size(), stored);
}

std::uint32_t DbfImage::appendBlank() {
  if (layout_.count == std::numeric_limits<std::uint32_t>::max())
    throw TableError(TableError::Kind::BadArgument, file_, "too many records");
  // Filled with spaces, so the flag byte is a space, not '*', and deleted() reads false.
  records_.append(layout_.recordLength, ' ');
  // The new count is also the 1-based number of the record just added.
  return ++layout_.count;
}

std::string DbfImage::bytes(Date changed) const {
  std::string out = encodeDbfHeader(layout_.fields, layout_.count, changed);
  // Reserves one extra byte for kEndOfFile.
  out.reserve(out.size() + records_.size() + 1);
  out += records_;
  out += kEndOfFile;
  return out;
}

}  // namespace mx::platform
