#include "store/settings.h"

#include <algorithm>
#include <variant>

namespace mx::store {
namespace {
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
  return var.name.starts_with("MMEM");
}
}  // namespace

void Settings::reset() {
  vars_.clear();
  for (const TextDefault& d : kDefaults) {
    std::string value(d.value);
    value.resize(std::max(value.size(), d.width), ' ');
    setText(d.name, std::move(value));
  }
}

bool Settings::load(const std::filesystem::path& file) {
  auto read = platform::readMemFile(file);
  if (!read) return false;
  for (platform::MemVar& var : *read) {
    if (platform::MemVar* own = find(var.name))
      *own = std::move(var);
    else
      vars_.push_back(std::move(var));
  }
  return true;
}

bool Settings::save(const std::filesystem::path& file) const {
  std::vector<platform::MemVar> out;
  std::copy_if(vars_.begin(), vars_.end(), std::back_inserter(out), isSetting);
  return platform::writeMemFile(file, out);
}

std::string Settings::text(std::string_view name) const {
  const platform::MemVar* var = find(name);
  if (!var) return {};
  const auto* value = std::get_if<std::string>(&var->value);
  return value ? *value : std::string();
}

double Settings::number(std::string_view name) const {
  const platform::MemVar* var = find(name);
  if (!var) return 0;
  const auto* value = std::get_if<double>(&var->value);
  return value ? *value : 0;
}

void Settings::setText(std::string_view name, std::string value) {
  if (platform::MemVar* var = find(name)) {
    var->value = std::move(value);
    var->width = var->decimals = 0;
  } else {
    vars_.push_back({std::string(name), std::move(value), 0, 0});
  }
}

void Settings::setNumber(std::string_view name, double value, int width, int decimals) {
  if (platform::MemVar* var = find(name))
    *var = {std::string(name), value, width, decimals};
  else
    vars_.push_back({std::string(name), value, width, decimals});
}

bool Settings::has(std::string_view name) const {
  return find(name) != nullptr;
}

platform::MemVar* Settings::find(std::string_view name) {
  auto it = std::find_if(vars_.begin(), vars_.end(),
                         [&](const platform::MemVar& v) { return v.name == name; });
  return it == vars_.end() ? nullptr : &*it;
}

const platform::MemVar* Settings::find(std::string_view name) const {
  return const_cast<Settings*>(this)->find(name);
}

Settings& settings() {
  static Settings instance;
  return instance;
}

}  // namespace mx::store
