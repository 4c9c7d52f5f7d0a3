#include "shell/calculator.h"

#include <cmath>
#include <string>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/cents.h"
#include "shell/colors.h"
#include "shell/fields.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/picture.h"
#include "shell/prompts.h"
#include "shell/warning.h"
#include "store/settings.h"

namespace mx::shell {
namespace key = platform::key;
using platform::console;
using namespace platform::literals;

namespace {
constexpr const char* kAmount = "999,999,999.99";

// Runs the one field of a tool and returns the key that ended it (Down counts as Enter).
int runToolField(int row, int col, double& operand, const char* picture) {
  F_GET(row, col, Var("MOPERANDO", operand), picture);
  runForm();
  const int k = lastKey();
  return k == key::kDown ? key::kEnter : k;
}

bool acceptKey(int k) {
  return k == key::kEnter || k == key::kPgDn || k == key::kPgUp;
}

void showError(int row) {
  warningSignal();
  console().write(row, 17, "E");
}

// Closing either tool: the window goes, the confirm mode follows the setting again and the
// keys are those of an amount screen.
void closeTool() {
  F_CIERCUAD();
  if (!store::settings().on("MMEMCONFIR")) setConfirm(false);
  setAmountScreenKeys();
}
}  // namespace

void setAmountScreenKeys() {
  installKey(key::kEsc, F_ESCAPE);
  installKey('+', F_CALCULA);
  installKey('/', F_CALCEUR);
  for (const int k : {'-', '*', '%'}) removeKey(k);
}

void F_CALCULA(const std::string&) {
  const Var* field = editingField();
  if (!field || !field->isNumber()) return;
  const Var target = *field;
  removeKey('+');
  double MOPERANDO = target.number();
  char MOPERADOR = '+';
  Cents MTOTAL_CAL = 0;

  auto& con = console();
  F_ABRECUAD(13, 0, 24, 18, "");
  useTitleColor();
  con.write(14, 3, " CALCULADORA ");
  con.fill(22, 1, 22, 17, ' ');
  con.write(18, 1, "═════════════════"_cp);
  con.write(19, 2, "[%] [/] [*] [-]");
  con.write(20, 2, "[7] [8] [9]");
  con.write(21, 2, "[4] [5] [6] [+]");
  con.write(22, 2, "[1] [2] [3]");
  con.write(23, 2, "[  0  ] [.] [=]");
  useNormalColor();

  setConfirm(true);
  for (const int k : {key::kEsc, int('+'), int('-'), int('*'), int('/'), int('%')})
    installKey(k, F_SETVALID);

  // Total and operand are combined in whole cents (see cents.h): exact, rounded once to the cent.
  for (;;) {
    con.write(16, 2, formatNumber(fromCents(MTOTAL_CAL), kAmount));
    con.write(16, 16, std::string(1, MOPERADOR));
    const int k = runToolField(17, 2, MOPERANDO, kAmount);
    con.write(16, 17, " ");
    if (k == key::kEsc) break;
    const Cents operand = toCents(MOPERANDO);
    if (MOPERADOR == '/' && operand == 0) {
      MTOTAL_CAL = 0;
      MOPERANDO = 0;
      MOPERADOR = '+';
      showError(16);
      continue;
    }
    if (k == '%') {
      if (MOPERADOR == '%') {
        MTOTAL_CAL = 0;
        MOPERADOR = '+';
      }
      MOPERANDO = fromCents(combine(MTOTAL_CAL, operand, MOPERADOR, true));
      if (MOPERADOR != '*') MTOTAL_CAL = 0;
      MOPERADOR = '%';
      continue;
    }
    if (MOPERADOR == '%') {
      if (k == '+' || k == '-') {
        MOPERANDO = fromCents(combine(MTOTAL_CAL, operand, static_cast<char>(k)));
        MTOTAL_CAL = 0;
        MOPERADOR = '+';
        continue;
      }
      MTOTAL_CAL = 0;
      MOPERADOR = '+';
    }
    MTOTAL_CAL = combine(MTOTAL_CAL, operand, MOPERADOR);
    MOPERANDO = 0;
    MOPERADOR = acceptKey(k) ? '+' : static_cast<char>(k);
    if (!inCalculatorRange(MTOTAL_CAL)) {
      showError(16);
      MTOTAL_CAL = 0;
      MOPERANDO = 0;
      MOPERADOR = '+';
      continue;
    }
    if (acceptKey(k)) {
      target.number() = fromCents(MTOTAL_CAL);
      break;
    }
  }
  closeTool();
}

void F_CALCEUR(const std::string&) {
  const Var* field = editingField();
  if (!field || !field->isNumber()) return;
  const Var target = *field;
  removeKey('/');
  removeKey('+');
  double MOPERANDO = target.number();

  auto& con = console();
  F_ABRECUAD(15, 0, 24, 18, "");
  useTitleColor();
  con.write(16, 4, " CONVERSOR ");
  con.write(18, 3, "Ptas -> Euros");
  con.fill(22, 1, 22, 17, ' ');
  useNormalColor();

  setConfirm(true);
  installKey(key::kEsc, F_SETVALID);

  // Only Esc has an action here, so every other way out of the field accepts the result.
  for (;;) {
    const int k = runToolField(20, 2, MOPERANDO, "999,999,999,999");
    con.write(20, 17, " ");
    if (k == key::kEsc) break;
    const Cents euros = pesetasToEuroCents(std::llround(MOPERANDO));
    MOPERANDO = 0;
    if (inCalculatorRange(euros)) {
      target.number() = fromCents(euros);
      break;
    }
    showError(20);
  }
  closeTool();
}

}  // namespace mx::shell
