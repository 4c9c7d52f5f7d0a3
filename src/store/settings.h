// The program's settings (the MMEM... variables): built-in defaults, loading and saving the
// settings file additively, and typed access for the routines that read them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/mem_file.h"

namespace mx::store {

// The setting holding the regional-variant flag of the accounts forms ("-" in every run).
inline constexpr std::string_view kRegionalVariantFlag = "MMEMAUTONO";

class Settings {
 public:
  // The built-in defaults of the settings that have one; nothing counts as changed.
  void reset();
  // Reads a settings file over the current values (a variable in the file replaces or creates
  // one of the same name; the others keep their values); what it reads counts as changed.
  // False when it cannot be read (a missing file, or anything but a regular file of a settings
  // file's size), with the reason in `problem` when given; the values are then untouched.
  bool load(const std::filesystem::path& file, platform::FileProblem* problem = nullptr);
  // From now on the values in memory count as those of the settings file (just read from it).
  void markUnchanged();
  // Writes the MMEM* variables, one save at a time among all copies of the program: under a
  // lock on the file, the file is read again and only what this copy changed since it last read
  // or saved replaces what is there; the rest of the file, including what other copies saved
  // meanwhile, stays. False when the file cannot be written (the old one then stays whole).
  bool save(const std::filesystem::path& file);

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
  void markChanged(std::string_view name);
  bool changed(std::string_view name) const;
  std::vector<platform::MemVar> merged(std::vector<platform::MemVar> onFile) const;

  std::vector<platform::MemVar> vars_;
  std::vector<std::string> changed_;  // names set or read in since the last read or save
};

// The settings of this run.
Settings& settings();

}  // namespace mx::store
