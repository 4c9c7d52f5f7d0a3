/*
 * Keeps the program's MMEM settings as a list of named variables, plus a list of the names changed
 * since the last read or save. reset fills the built-in defaults and clears that list. load lays a
 * settings file over memory and marks what it read as changed. save takes a replacement lock,
 * reads the file again, and lets only the changed names override what is there; it then writes the
 * whole file and clears the list. Lookups are linear by exact name. settings() hands out the one
 * instance of the run.
 */
#include "store/settings.h"

#include <algorithm>
#include <variant>

#include "platform/replace_file.h"
#include "platform/table_error.h"

namespace mx::store {
namespace {
// A built-in text value. It is padded with blanks to width, so "" with width 9 becomes nine blanks
// and "+" with width 1 stays "+".
struct TextDefault {
  std::string_view name;
  std::string_view value;
  std::size_t width;  // padded with blanks up to this width
};

// Settings that have a built-in value; the others come only from the settings file.
constexpr TextDefault kDefaults[] = {
    {"MMEMDIRWIN", "C:\\WINDOWS\\NOTEPAD", 39},
    {"MMEMIMPWIN", "+", 1},
    {"MMEMIMPRE", "+", 1},
    {"MMEMDOS", "+", 1},
    {"MMEMLASER", "-", 1},
    {"MMEMSALTO", "+", 1},
    {"MMEMEUROS", "+", 1},
    {"MMEMLIMI2", "+", 1},
    {kRegionalVariantFlag, "-", 1},
    {"MMEMREFER", "+", 1},
    {"MMEMSOLO1", "-", 1},
    {"MMEMCOLA1", "-", 1},
    {"MMEMPRENOM", "", 40},
    {"MMEMPRENIF", "", 9},
    {"MMEMPREDIR", "", 30},
    {"MMEMPRENUM", "", 4},
    {"MMEMPREMUN", "", 30},
    {"MMEMPREPRO", "", 20},
    {"MMEMPRECOD", "", 5},
    {"MMEMPRETEL", "", 9},
    {"MMEMPRECOR", "", 50},
    {"MMEMPRETIP", "+", 1},
};

// The one mask the program saves with: every variable whose name begins with "MMEM".
bool isSetting(const platform::MemVar& var) {
  // The prefix test is case-sensitive. merged drops any variable that fails it, whether it comes
  // from the file or from memory.
  return var.name.starts_with("MMEM");
}
}  // namespace

void Settings::reset() {
  // Also drops variables loaded earlier that have no default.
  vars_.clear();
  for (const TextDefault& d : kDefaults) {
    std::string value(d.value);
    // max keeps a value longer than its width whole. "C:\WINDOWS\NOTEPAD" has 18 characters, so it
    // gets 21 blanks to reach 39.
    value.resize(std::max(value.size(), d.width), ' ');
    setText(d.name, std::move(value));
  }
  // Must follow the loop, because setText marks each default as changed. Otherwise a save would
  // write the defaults over the values on file.
  changed_.clear();
}

bool Settings::load(const std::filesystem::path& file, platform::FileProblem* problem) {
  platform::MemFileRead read = platform::readMemFile(file);
  // The problem is written whether or not the read succeeds.
  if (problem) *problem = read.problem;
  // Returns before vars_ is touched, so a failed read changes nothing.
  if (!read) return false;
  for (platform::MemVar& var : read.vars) {
    // Looked up before any insertion. If the file holds a name twice, the second copy replaces the
    // first.
    platform::MemVar* own = find(var.name);
    // A record of a type this program cannot read never hides a value it can.
    if (own && std::holds_alternative<platform::OtherType>(var.value) &&
        !std::holds_alternative<platform::OtherType>(own->value))
      continue;
    // Skipped records are not marked. A replaced or added one is marked, so a later save writes it
    // back unless markUnchanged is called first.
    markChanged(var.name);
    if (own)
      *own = std::move(var);
    else
      vars_.push_back(std::move(var));
  }
  return true;
}

void Settings::markUnchanged() {
  changed_.clear();
}

bool Settings::save(const std::filesystem::path& file) {
  try {
    // The lock lives until the end of the try block, so it covers both the re-read and the
    // replacement.
    const platform::ReplacementLock lock(file);
    std::vector<platform::MemVar> onFile;
    if (lock.fd() >= 0) {
      const platform::FileBytes read =
          platform::readRegularFile(lock.fd(), platform::kMaxMemFileSize);
      // A failed read leaves onFile empty, and then only this copy's own settings are written.
      if (read) onFile = platform::decodeMemFile(read.bytes);
    }
    platform::replaceFile(file, platform::encodeMemFile(merged(std::move(onFile))));
  } catch (const platform::TableError&) {
    // changed_ stays as it was, so a later save tries the same changes again.
    return false;
  }
  changed_.clear();
  return true;
}

// The file as it is now, with this copy's changes over it and this copy's other settings
// added; only MMEM* variables, each once.
std::vector<platform::MemVar> Settings::merged(std::vector<platform::MemVar> onFile) const {
  std::vector<platform::MemVar> out;
  // The first variable of a name to reach out wins; later ones of the same name are skipped.
  auto taken = [&](std::string_view name) {
    return std::any_of(out.begin(), out.end(),
                       [&](const platform::MemVar& v) { return v.name == name; });
  };
  for (platform::MemVar& var : onFile) {
    if (!isSetting(var) || taken(var.name)) continue;
    // For example, if the file has MMEMDOS "-" and memory has "+": the file's "-" is kept unless
    // MMEMDOS is marked changed, and then "+" is written.
    const platform::MemVar* own = changed(var.name) ? find(var.name) : nullptr;
    out.push_back(own ? *own : std::move(var));
  }
  // Names found only in memory are appended in vars_ order, even unchanged ones such as defaults
  // the file lacks.
  for (const platform::MemVar& var : vars_)
    if (isSetting(var) && !taken(var.name)) out.push_back(var);
  return out;
}

std::string Settings::text(std::string_view name) const {
  const platform::MemVar* var = find(name);
  if (!var) return {};
  const auto* value = std::get_if<std::string>(&var->value);
  // A numeric variable of that name reads as "".
  return value ? *value : std::string();
}

double Settings::number(std::string_view name) const {
  const platform::MemVar* var = find(name);
  if (!var) return 0;
  const auto* value = std::get_if<double>(&var->value);
  // A text variable of that name reads as 0.
  return value ? *value : 0;
}

void Settings::setText(std::string_view name, std::string value) {
  if (platform::MemVar* var = find(name)) {
    var->value = std::move(value);
    // The variable becomes text even if it was numeric, so its width and decimals no longer apply.
    var->width = var->decimals = 0;
  } else {
    vars_.push_back({std::string(name), std::move(value), 0, 0});
  }
  markChanged(name);
}

void Settings::setNumber(std::string_view name, double value, int width, int decimals) {
  // The whole record is replaced, so its type, width and decimals all follow the new call.
  if (platform::MemVar* var = find(name))
    *var = {std::string(name), value, width, decimals};
  else
    vars_.push_back({std::string(name), value, width, decimals});
  markChanged(name);
}

bool Settings::has(std::string_view name) const {
  return find(name) != nullptr;
}

platform::MemVar* Settings::find(std::string_view name) {
  auto it = std::find_if(vars_.begin(), vars_.end(),
                         [&](const platform::MemVar& v) { return v.name == name; });
  // Returns the first exact match; names are compared case-sensitively.
  return it == vars_.end() ? nullptr : &*it;
}

const platform::MemVar* Settings::find(std::string_view name) const {
  // Works because the non-const find only searches and never modifies.
  return const_cast<Settings*>(this)->find(name);
}

void Settings::markChanged(std::string_view name) {
  // Keeps changed_ free of duplicates.
  if (!changed(name)) changed_.emplace_back(name);
}

bool Settings::changed(std::string_view name) const {
  return std::find(changed_.begin(), changed_.end(), name) != changed_.end();
}

Settings& settings() {
  // A function-local static, built on the first call.
  static Settings instance;
  return instance;
}

}  // namespace mx::store
