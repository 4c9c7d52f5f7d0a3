// The pre-conditions and checks of the fields of a list row: the first field arms the
// movement keys and ends the row when blank; the others show their help text, arm the
// calculator and converter on numbers, and refuse values outside their allowed set.
#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/calculator.h"
#include "shell/fields.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/nif.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "shell/warning.h"
#include "taxentry/list_run.h"

namespace mx::taxentry {
namespace key = platform::key;
using namespace platform::literals;

namespace {

constexpr int kMovementRow = 21;
constexpr int kMovementKeys[] = {'-', key::kDown, key::kUp, key::kPgDn, key::kPgUp};
// The operation types of the related-party list, read in pieces of two.
constexpr std::string_view kOperationTypes = "1 2 3 4 5 6 7 8 9 10111213";

void clearMovementLine() {
  platform::console().fill(kMovementRow, 1, kMovementRow, 78, ' ');
}

}  // namespace

void disarmRowKeys() {
  for (const int k : kMovementKeys) shell::removeKey(k);
  shell::removeKey('+');
  shell::removeKey('/');
}

bool F_WHEVAR1() {
  platform::console().write(
      kMovementRow, 4, "Movimiento Pantalla : [Flechas : Arr./Aba.] / [Av.Pág.] / [Re.Pág.]"_cp);
  shell::clearMessageLine();
  shell::writeMessage("En blanco borra. [-] Salir");
  disarmRowKeys();
  for (const int k : kMovementKeys) shell::installKey(k, shell::F_SETKEY);
  return true;
}

bool F_VALVAR1(const SubField& field, std::string& value) {
  for (const int k : kMovementKeys) shell::removeKey(k);
  clearMovementLine();
  const bool blank = value.find_first_not_of(' ') == std::string::npos;
  if (!blank && field.check == SubCheck::Nif && !shell::F_NIF(value)) return false;
  if (blank || shell::shellState().M_ULTIMA_T != 0) shell::killForm();
  return true;
}

bool F_WHEVAR(const SubField& field) {
  shell::clearMessageLine();
  disarmRowKeys();
  switch (field.kind) {
    case SubKind::Amount:
      shell::writeMessage("[+] Calculadora; [/] Conversor Euros");
      shell::installKey('+', shell::F_CALCULA);
      shell::installKey('/', shell::F_CALCEUR);
      break;
    case SubKind::Percent:
      shell::writeMessage("[+] Calculadora ");
      shell::installKey('+', shell::F_CALCULA);
      break;
    case SubKind::Text:
      shell::writeMessage(field.prompt);
      break;
  }
  return true;
}

bool F_VALVAR(const SubField& field, const std::string& text, platform::Decimal number) {
  if (field.kind != SubKind::Text) {
    if (fitsStored(field, number)) return true;
    shell::warningSignal();
    return false;
  }
  if (field.check == SubCheck::Operation) return shell::F_MENU(text, kOperationTypes);
  return field.allowed.empty() || shell::F_MENU(text, field.allowed);
}

}  // namespace mx::taxentry
