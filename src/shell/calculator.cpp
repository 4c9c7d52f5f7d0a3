#include "shell/calculator.h"

#include <optional>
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
using platform::Decimal;
using platform::Money;
using namespace platform::literals;

namespace {
constexpr const char* kAmount = "999,999,999.99";

// Runs the one field of a tool and returns the key that ended it (Down counts as Enter).
template <typename Number>
int runToolField(int row, int col, Number& operand, const char* picture) {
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
  Money MOPERANDO = Money::of(target.number());
  char MOPERADOR = '+';
  Money MTOTAL_CAL;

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

  // The error mark: total, operand and operator back to 0, 0, "+".
  const auto reset = [&](int row) {
    MTOTAL_CAL = Money();
    MOPERANDO = Money();
    MOPERADOR = '+';
    showError(row);
  };
  // Total and operand are amounts, combined exactly and rounded once to the cent (cents.h);
  // a result beyond any amount is out of range.
  for (;;) {
    con.write(16, 2, formatNumber(MTOTAL_CAL, kAmount));
    con.write(16, 16, std::string(1, MOPERADOR));
    const int k = runToolField(17, 2, MOPERANDO, kAmount);
    con.write(16, 17, " ");
    if (k == key::kEsc) break;
    const Money operand = MOPERANDO;
    if (MOPERADOR == '/' && operand.isZero()) {
      reset(16);
      continue;
    }
    if (k == '%') {
      if (MOPERADOR == '%') {
        MTOTAL_CAL = Money();
        MOPERADOR = '+';
      }
      const std::optional<Money> share = combine(MTOTAL_CAL, operand, MOPERADOR, true);
      if (!share) {
        reset(16);
        continue;
      }
      MOPERANDO = *share;
      if (MOPERADOR != '*') MTOTAL_CAL = Money();
      MOPERADOR = '%';
      continue;
    }
    if (MOPERADOR == '%') {
      if (k == '+' || k == '-') {
        const std::optional<Money> result = combine(MTOTAL_CAL, operand, static_cast<char>(k));
        if (!result) {
          reset(16);
          continue;
        }
        MOPERANDO = *result;
        MTOTAL_CAL = Money();
        MOPERADOR = '+';
        continue;
      }
      MTOTAL_CAL = Money();
      MOPERADOR = '+';
    }
    const std::optional<Money> total = combine(MTOTAL_CAL, operand, MOPERADOR);
    MOPERANDO = Money();
    MOPERADOR = acceptKey(k) ? '+' : static_cast<char>(k);
    if (!total || !inCalculatorRange(*total)) {
      reset(16);
      continue;
    }
    MTOTAL_CAL = *total;
    if (acceptKey(k)) {
      target.setNumber(MTOTAL_CAL.decimal());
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
  Decimal MOPERANDO = target.number();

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
    const Money euros = pesetasToEuros(MOPERANDO.toInteger());
    MOPERANDO = Decimal();
    if (inCalculatorRange(euros)) {
      target.setNumber(euros.decimal());
      break;
    }
    showError(20);
  }
  closeTool();
}

}  // namespace mx::shell
