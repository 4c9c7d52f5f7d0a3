// Whole-table transfers: appending the records of another table by field name, and copying
// chosen fields of every record into a new table.
#include "platform/dbf_field.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "platform/table.h"
#include "platform/table_impl.h"

namespace mx::platform {
namespace {
// Pairs one field of the source with the same-named field of this table, used only when both have
// the same type.
struct FieldPair {
  int from;        // field number in the source
  std::size_t to;  // field index in the target
};
}  // namespace

// Fields with no same-named, same-typed source field stay blank. The filter sees the source
// standing on each candidate record.
void Table::appendFrom(const std::filesystem::path& source,
                       const std::function<bool(const Table&)>& filter) {
  Impl& m = *impl_;
  auto from = Table::open(source);
  std::vector<FieldPair> pairs;
  for (std::size_t i = 0; i < m.layout.fields.size(); ++i) {
    const FieldDef& f = m.layout.fields[i];
    const int j = from->fieldNumber(f.name);
    if (j > 0 && from->fields()[static_cast<std::size_t>(j - 1)].type == f.type)
      pairs.push_back({j, i});
  }
  // Records appended while this runs (by us, when the source is this very table) are not
  // part of the source.
  const std::uint32_t last = from->recordCount();
  // The source is walked with ordinary moves, so records hidden as deleted are passed over.
  // Stopping at the count read before the loop keeps our own appends out when the source is this
  // table.
  for (from->goTop(); !from->eof() && from->recno() <= last; from->skip()) {
    if (filter && !filter(*from)) continue;
    // Starts as all blanks, so the flag byte marks the record as not deleted.
    std::string rec(m.layout.recordLength, ' ');
    for (const FieldPair& p : pairs) {
      const FieldDef& f = m.layout.fields[p.to];
      std::string stored;
      if (f.type == FieldType::Numeric) {
        const auto number = encodeNumber(from->getDecimal(p.from), f.length, f.decimals);
        // A value too wide for the target throws, but records appended before it stay in this
        // table.
        if (!number)
          m.fail(TableError::Kind::BadArgument, "a value of " + f.name + " in " +
                                                    from->path().filename().string() +
                                                    " does not fit the field");
        stored = *number;
      } else {
        stored = encodeText(from->getText(p.from), f.length);
      }
      rec.replace(static_cast<std::size_t>(m.layout.offsets[p.to]), stored.size(), stored);
    }
    m.appendRecord(rec);
    // Each appended record is released at once, so a long import does not pile up record locks.
    unlockRecord(m.recno);
  }
}

void Table::copyTo(const std::filesystem::path& target,
                   const std::vector<std::string>& fieldNames) {
  const Impl& m = *impl_;
  std::vector<FieldDef> defs;
  std::vector<std::size_t> picked;
  // An empty name list copies every field. An unknown name throws in must before anything is
  // written.
  if (fieldNames.empty()) {
    defs = m.layout.fields;
    for (std::size_t i = 0; i < defs.size(); ++i) picked.push_back(i);
  } else {
    for (const std::string& name : fieldNames) {
      const auto i = static_cast<std::size_t>(must(name) - 1);
      defs.push_back(m.layout.fields[i]);
      picked.push_back(i);
    }
  }
  const std::uint32_t count = m.readCount();
  std::string out = encodeDbfHeader(defs, 0, Date::today());
  std::string rec;
  std::uint32_t written = 0;
  for (std::uint32_t n = 1; n <= count; ++n) {
    m.readRecord(n, rec);
    // With hiding off, deleted records are copied and keep their flag.
    if (deletedHidden() && m.isDeleted(rec)) continue;
    out += rec[0];
    for (std::size_t i : picked)
      out.append(rec, static_cast<std::size_t>(m.layout.offsets[i]),
                 static_cast<std::size_t>(m.layout.fields[i].length));
    ++written;
  }
  // The header is first written with a count of zero and patched here, since skipped records make
  // the final count known only now.
  out.replace(kDateOffset, 7, encodeDateAndCount(Date::today(), written));
  out += kEndOfFile;
  replaceFile(findNoCase(target), out);
}

}  // namespace mx::platform
