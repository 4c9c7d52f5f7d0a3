#include "app/run_settings.h"

#include <unistd.h>

#include <system_error>

#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/mem_file.h"
#include "platform/replace_file.h"
#include "platform/table_error.h"
#include "store/settings.h"

namespace mx::app {
namespace fs = std::filesystem;
using namespace platform::literals;

namespace {
constexpr std::string_view kSettingsFile = "SOCMEMOR.MEM";
constexpr std::string_view kTemplate = "SOCMEMOR.RES";
constexpr std::string_view kPreviousYear = "ZEVA18";

// Previous-year folders of earlier versions that the import must no longer be offered.
constexpr std::string_view kOlderFolders[] = {"TAXO17", "TAXO16", "TAXO15",
                                              "TAXO14", "TAXO13", "TAXO12"};

// What the user is told about a settings file that exists but cannot be taken, and what the
// program does instead. Short enough to fit the message line with its key prompt.
std::string problemMessage(std::string_view name, platform::FileProblem problem,
                           std::string_view instead) {
  std::string text;
  switch (problem) {
    case platform::FileProblem::NotRegular:
      text = std::string(name) + " no es un fichero";
      break;
    case platform::FileProblem::TooLarge:
      text = std::string(name) + " es demasiado grande";
      break;
    default:
      text = "No se puede leer " + std::string(name);
      break;
  }
  return std::string("¡ "_cp) + text + ": " + std::string(instead) + " !";
}

bool present(const fs::path& file) {
  std::error_code ec;
  return fs::exists(file, ec);
}

// The shipped template becomes the folder's settings file (and the template is gone), if it is
// a settings file that can be read; what was read is what is written, flushed to disk.
void takeTemplate(const fs::path& folder, const fs::path& file,
                  std::vector<std::string>& messages) {
  const fs::path tmpl = platform::findNoCase(folder, kTemplate);
  const platform::FileBytes read = platform::readRegularFile(tmpl, platform::kMaxMemFileSize);
  if (read.problem == platform::FileProblem::Missing) return;
  if (!read) {
    messages.push_back(problemMessage(kTemplate, read.problem, "valores por omisión"_cp));
    return;
  }
  try {
    platform::replaceFile(file, read.bytes);
  } catch (const platform::TableError&) {
    messages.push_back(std::string("¡ No se puede grabar el fichero SOCMEMOR.MEM !"_cp));
    return;
  }
  ::unlink(tmpl.c_str());
}

// First run in the folder: last year's settings (from the installation beside this one) or
// the shipped template become the folder's settings file.
void makeSettingsFile(const fs::path& folder, const fs::path& file,
                      std::vector<std::string>& messages) {
  auto& s = store::settings();
  const fs::path previous = platform::findNoCase(
      platform::findNoCase(folder.parent_path(), kPreviousYear), kSettingsFile);
  platform::FileProblem problem{};
  if (s.load(previous, &problem)) {
    s.setText("MMEMDIRANT", "ZEVA18  ");
    if (!s.save(file))
      messages.push_back(std::string("¡ No se puede grabar el fichero SOCMEMOR.MEM !"_cp));
    return;
  }
  if (problem != platform::FileProblem::Missing)
    messages.push_back(problemMessage(std::string(kPreviousYear) + "/" + std::string(kSettingsFile),
                                      problem, "no se toma"));
  takeTemplate(folder, file, messages);
}
}  // namespace

std::vector<std::string> loadRunSettings(const fs::path& folder) {
  std::vector<std::string> messages;
  auto& s = store::settings();
  s.reset();
  fs::path file = platform::findNoCase(folder, kSettingsFile);
  if (!present(file)) {
    makeSettingsFile(folder, file, messages);
    file = platform::findNoCase(folder, kSettingsFile);
  }
  platform::FileProblem problem{};
  if (!s.load(file, &problem)) {
    if (problem != platform::FileProblem::Missing)
      messages.push_back(problemMessage(kSettingsFile, problem, "valores por omisión"_cp));
    else if (messages.empty())  // not already told why there is none
      messages.push_back(
          std::string("¡ Falta SOCMEMOR.MEM y su plantilla: valores por omisión !"_cp));
  }
  s.markUnchanged();

  s.setText("MMEMEUROS", "+");
  s.setText("MMEMLIMI2", "+");
  s.setText(store::kRegionalVariantFlag, "-");
  const std::string previous = s.text("MMEMDIRANT");
  for (std::string_view older : kOlderFolders)
    if (previous.starts_with(older)) s.setText("MMEMDIRANT", std::string(kPreviousYear));
  return messages;
}

}  // namespace mx::app
