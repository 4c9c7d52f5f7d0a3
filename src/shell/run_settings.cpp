#include "shell/run_settings.h"

#include <system_error>

#include "platform/cp850.h"
#include "platform/files.h"
#include "store/settings.h"

namespace mx::shell {
namespace fs = std::filesystem;
using namespace platform::literals;

namespace {
constexpr std::string_view kSettingsFile = "SOCMEMOR.MEM";
constexpr std::string_view kTemplate = "SOCMEMOR.RES";
constexpr std::string_view kPreviousYear = "ZEVA18";

// Previous-year folders of earlier versions that the import must no longer be offered.
constexpr std::string_view kOlderFolders[] = {"TAXO17", "TAXO16", "TAXO15",
                                              "TAXO14", "TAXO13", "TAXO12"};

// First run in the folder: last year's settings (from the installation beside this one) or
// the shipped template become the folder's settings file.
void makeSettingsFile(const fs::path& folder, const fs::path& file,
                      std::vector<std::string>& messages) {
  auto& s = store::settings();
  const fs::path previous = platform::findNoCase(
      platform::findNoCase(folder.parent_path(), kPreviousYear), kSettingsFile);
  if (fs::exists(previous) && s.load(previous)) {
    s.setText("MMEMDIRANT", "ZEVA18  ");
    if (!s.save(file))
      messages.push_back(std::string("¡ No se puede grabar el fichero SOCMEMOR.MEM !"_cp));
    return;
  }
  const fs::path tmpl = platform::findNoCase(folder, kTemplate);
  std::error_code ec;
  if (fs::exists(tmpl)) fs::rename(tmpl, file, ec);
}
}  // namespace

std::vector<std::string> loadRunSettings(const fs::path& folder) {
  std::vector<std::string> messages;
  auto& s = store::settings();
  s.reset();
  fs::path file = platform::findNoCase(folder, kSettingsFile);
  if (!fs::exists(file)) {
    makeSettingsFile(folder, file, messages);
    file = platform::findNoCase(folder, kSettingsFile);
  }
  if (!fs::exists(file)) {
    if (messages.empty())  // not already told that last year's settings could not be saved
      messages.push_back(
          std::string("¡ Falta SOCMEMOR.MEM y su plantilla: valores por omisión !"_cp));
  } else if (!s.load(file))
    messages.push_back(std::string("¡ No se puede leer SOCMEMOR.MEM: valores por omisión !"_cp));

  s.setText("MMEMEUROS", "+");
  s.setText("MMEMLIMI2", "+");
  s.setText(store::kRegionalVariantFlag, "-");
  const std::string previous = s.text("MMEMDIRANT");
  for (std::string_view older : kOlderFolders)
    if (previous.starts_with(older)) s.setText("MMEMDIRANT", std::string(kPreviousYear));
  return messages;
}

}  // namespace mx::shell
