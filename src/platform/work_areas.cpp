/*
 * Keeps numbered work areas in a vector indexed by slot minus one, which grows on demand. Each
 * area holds at most one open table and an alias. Opening a slot makes it current. Selecting by
 * number accepts any slot from 1, even an empty one. Alias lookups ignore case and skip closed
 * areas. A bad slot number or an unknown alias throws a BadArgument TableError.
 */
#include "platform/ascii_case.h"
#include "platform/table.h"

namespace mx::platform {
namespace {
[[noreturn]] void badArea(const std::string& what) {
  throw TableError(TableError::Kind::BadArgument, {}, what);
}
}  // namespace

Table& WorkAreas::open(int slot, const std::filesystem::path& file, std::string alias) {
  if (slot < 1) badArea("no work area " + std::to_string(slot));
  // The old table is closed before the new one opens, so if Table::open throws, the slot is left
  // empty rather than holding the previous table.
  close(slot);
  auto table = Table::open(file);
  // For example, opening slot 5 while two areas exist grows the vector to five, leaving slots 3
  // and 4 empty.
  if (areas_.size() < static_cast<std::size_t>(slot)) areas_.resize(static_cast<std::size_t>(slot));
  Area& area = areas_[static_cast<std::size_t>(slot - 1)];
  area.table = std::move(table);
  area.alias = std::move(alias);
  current_ = slot;
  return *area.table;
}

void WorkAreas::close(int slot) {
  if (slot >= 1 && static_cast<std::size_t>(slot) <= areas_.size())
    areas_[static_cast<std::size_t>(slot - 1)] = Area{};
}

void WorkAreas::closeAll() {
  areas_.clear();
}

void WorkAreas::select(int slot) {
  if (slot < 1) badArea("no work area " + std::to_string(slot));
  current_ = slot;
}

void WorkAreas::select(std::string_view alias) {
  for (std::size_t i = 0; i < areas_.size(); ++i)
    if (areas_[i].table && equalNoCase(areas_[i].alias, alias)) {
      current_ = static_cast<int>(i + 1);
      return;
    }
  badArea("no work area named " + std::string(alias));
}

int WorkAreas::currentSlot() const {
  return current_;
}

Table& WorkAreas::current() {
  Table* table = slot(current_);
  if (!table) badArea("no table open in work area " + std::to_string(current_));
  return *table;
}

Table& WorkAreas::operator[](std::string_view alias) {
  for (Area& area : areas_)
    if (area.table && equalNoCase(area.alias, alias)) return *area.table;
  badArea("no work area named " + std::string(alias));
}

Table* WorkAreas::slot(int slot) {
  // Out-of-range slots give null rather than throwing, so current() can report a missing table
  // through one check.
  if (slot < 1 || static_cast<std::size_t>(slot) > areas_.size()) return nullptr;
  return areas_[static_cast<std::size_t>(slot - 1)].table.get();
}

void WorkAreas::flushAll() {
  for (Area& area : areas_)
    if (area.table) area.table->flush();
}

void WorkAreas::unlockAll() {
  for (Area& area : areas_)
    if (area.table) area.table->unlockAll();
}

}  // namespace mx::platform
