// The program's settings (the MMEM... variables): built-in defaults, loading and saving the
// settings file additively, and typed access for the routines that read them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mem_file.h"

namespace mx::store {

// The setting holding the regional-variant flag of the accounts forms ("-" in every run).
inline constexpr std::string_view kRegionalVariantFlag = "MMEMAUTONO";

class Settings {
 public:
  // The built-in defaults of the settings that have one.
  void reset();
  // Reads a settings file over the current values (a variable in the file replaces or creates
  // one of the same name; the others keep their values). False when it cannot be read.
  bool load(const std::filesystem::path& file);
  // Writes every MMEM* variable; false when the file cannot be written.
  bool save(const std::filesystem::path& file) const;

  // Text of a text setting ("" when absent), number of a numeric one (0 when absent).
  std::string text(std::string_view name) const;
  double number(std::string_view name) const;
  void setText(std::string_view name, std::string value);
  void setNumber(std::string_view name, double value, int width, int decimals = 0);
  bool has(std::string_view name) const;
  // Convenience for the "+"/"-" flags: true when the text setting begins with "+".
  bool on(std::string_view name) const { return text(name).starts_with('+'); }

  const std::vector<platform::MemVar>& vars() const { return vars_; }

 private:
  platform::MemVar* find(std::string_view name);
  const platform::MemVar* find(std::string_view name) const;
  std::vector<platform::MemVar> vars_;
};

// The settings of this run.
Settings& settings();

}  // namespace mx::store
