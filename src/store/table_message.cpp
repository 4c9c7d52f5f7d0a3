/*
 * Turns a TableError into a short code-page-850 Spanish message for the message line, and writes
 * the engine's detail to MERIDAX.LOG. tableErrorMessage picks the text by error kind. It splits
 * damaged files by whether they are index files, since an index is rebuilt while a table is
 * restored from a backup. logTableError builds a line from the kind name, the full path and
 * what(), and appendToLog writes it in the file's folder. Both logging functions swallow every
 * exception.
 */
#include "store/table_message.h"

#include <cctype>
#include <ctime>
#include <fstream>

#include "platform/cp850.h"

namespace mx::store {

using platform::TableError;
using namespace platform::literals;

namespace {

// English kind names for the log only. "unknown" covers a value outside the listed kinds.
std::string_view kindName(TableError::Kind kind) {
  switch (kind) {
    case TableError::Kind::NotFound:
      return "not found";
    case TableError::Kind::Io:
      return "input/output";
    case TableError::Kind::BadHeader:
      return "bad header";
    case TableError::Kind::Truncated:
      return "truncated";
    case TableError::Kind::BadIndex:
      return "bad index";
    case TableError::Kind::BadArgument:
      return "bad argument";
    case TableError::Kind::Conflict:
      return "conflict";
  }
  return "unknown";
}

bool isIndex(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // The cast to unsigned char keeps toupper defined for bytes above 127. Upper-casing makes ".ndx"
  // match too.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".NDX";
}

}  // namespace

std::string tableErrorMessage(const TableError& e) {
  // Only the file name, not the path, so the message stays within kMaxTableMessage.
  const std::string name = e.file().filename().string();
  switch (e.kind()) {
    case TableError::Kind::NotFound:
      return std::string("No se encuentra el fichero "_cp) + name;
    case TableError::Kind::BadIndex:
      return name + std::string(" dañado: Restaure Indices (Mantenimiento)"_cp);
    case TableError::Kind::BadHeader:
    case TableError::Kind::Truncated:
      // An index is rebuilt from its table; a table only comes back from a copy.
      if (isIndex(e.file()))
        return name + std::string(" dañado: Restaure Indices (Mantenimiento)"_cp);
      return name + std::string(" dañado: Recupere su copia de seguridad"_cp);
    case TableError::Kind::Conflict:
      return name + std::string(" en uso por otro usuario: Reintente luego"_cp);
    case TableError::Kind::Io:
      return std::string("Error al usar "_cp) + name +
             std::string(": Revise espacio y permisos"_cp);
    case TableError::Kind::BadArgument:
      // BadArgument, and any kind not handled above, get the generic internal-error text that
      // points to the log.
      break;
  }
  return std::string("Error interno con "_cp) + name + ": Vea " + std::string(kLogName);
}

void appendToLog(const std::filesystem::path& folder, std::string_view text) noexcept {
  try {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The POSIX re-entrant form, which writes into local rather than into shared static storage.
    localtime_r(&now, &local);
    char stamp[32];
    // The 20-character stamp and its terminator fit in 32 bytes.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
    // Opened on each call in append mode. Binary keeps '\n' from being translated.
    std::ofstream log(folder / kLogName, std::ios::app | std::ios::binary);
    log << stamp << text << '\n';
  } catch (...) {
    // Logging is a help to whoever looks into a fault later; it never stops the program.
  }
}

void logTableError(const TableError& e) noexcept {
  try {
    const std::filesystem::path folder = e.file().parent_path();
    // A bare file name has an empty parent path, so the log then goes to the current folder.
    appendToLog(folder.empty() ? std::filesystem::path(".") : folder,
                std::string(kindName(e.kind())) + " " + e.file().string() + ": " + e.what());
  } catch (...) {
    // As above: never a reason to stop.
  }
}

}  // namespace mx::store
