#include "taxentry/new_company.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/cp850.h"
#include "platform/table.h"
#include "shell/company_line.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/prompts.h"
#include "shell/warning.h"
#include "store/deleted_visible.h"
#include "store/record_lock.h"
#include "store/reservation.h"
#include "store/run_state.h"
#include "store/table_message.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace mx::taxentry {
using namespace platform::literals;

namespace {
constexpr int kLeave = -1, kNext = 999;
constexpr char kQuickKeys[] = {'+', '-'};

// The first record of the label table in key order, locked while a number is given out;
// the table is put back on the record it stood on, where label pages continue from.
class NumberingLock {
 public:
  explicit NumberingLock(platform::Table& texto) : texto_(texto), standing_(texto.recno()) {
    const bool wasAtEnd = texto.eof();
    texto_.goTop();
    locked_ = texto_.recno();
    store::RECLOCK(texto_, 0);
    restore_ = !wasAtEnd;
  }
  // Runs while an error may be passing through: a table error here is logged, never thrown.
  ~NumberingLock() {
    try {
      texto_.unlockRecord(locked_);
      if (restore_) texto_.go(standing_);
    } catch (const platform::TableError& e) {
      store::logTableError(e);
    } catch (...) {
      // Out of memory: nothing may leave a destructor either way.
    }
  }
  NumberingLock(const NumberingLock&) = delete;
  NumberingLock& operator=(const NumberingLock&) = delete;

 private:
  platform::Table& texto_;
  std::uint32_t standing_;
  std::uint32_t locked_ = 0;
  bool restore_ = false;
};

// "Alta Número" with the current complaint; the answer (-1 and 999 for "-" and "+").
int askNumber(const std::string& complaint) {
  int number = 0;
  for (const char k : kQuickKeys) shell::installKey(k, shell::F_SETMENU);
  shell::warningSignal();
  shell::clearMessageLine();
  shell::writeMessage(std::string("Alta Número      (-) Salir / (+) Correlativo"_cp) + complaint);
  shell::F_GET(23, 17, shell::Var("MNUMALTA", number), "999", {},
               [&number] { return number > 0 && number < kNext; });
  shell::runForm();
  for (const char k : kQuickKeys) shell::removeKey(k);
  return number;
}

// The numbers the company table holds, deleted companies included, read record by record: the
// table itself decides, so that a number is never given twice even when an index is out of
// step with it.
struct NumbersHeld {
  int highest = 0;
  bool holdsWanted = false;
};

NumbersHeld numbersHeld(platform::Table& empre, int wanted) {
  NumbersHeld held;
  const int field = empre.fieldNumber("NUMERO");
  const std::uint32_t count = empre.recordCount();
  for (std::uint32_t r = 1; r <= count; ++r) {
    empre.go(r);
    const int number = static_cast<int>(empre.getNumber(field));
    held.highest = std::max(held.highest, number);
    held.holdsWanted = held.holdsWanted || number == wanted;
  }
  return held;
}

// Under the numbering lock: the number to create, or the complaint that refuses it.
int freeNumber(platform::Table& empre, int wanted, std::string& complaint) {
  const NumbersHeld held = numbersHeld(empre, wanted);
  if (wanted != kNext) {
    if (held.holdsWanted) {
      complaint = "  ¡ YA EXISTE ESTE NUMERO !"_cp;
      return 0;
    }
    return wanted;
  }
  const int next = held.highest + 1;
  if (next >= kNext) {
    complaint = "  ¡ NUMERO DEMASIADO ALTO !"_cp;
    return 0;
  }
  return next;
}
}  // namespace

bool createCompany() {
  store::RunState& run = store::runState();
  platform::Table& empre = *store::areas().slot(store::kSlotEmpre);
  platform::Table& texto = *store::areas().slot(store::kSlotTexto);
  // Deleted companies keep their numbers: they stay visible while a number is chosen.
  const store::DeletedRecordsVisible deletedVisible;
  std::string complaint;
  for (;;) {
    const int wanted = askNumber(complaint);
    if (wanted == kLeave) {
      shell::clearCompanyLine();
      return false;
    }
    shell::clearCompanyLine(21);
    const NumberingLock numbering(texto);
    const int number = freeNumber(empre, wanted, complaint);
    if (number == 0) continue;
    store::ADDREC(empre, 0);
    empre.put("NUMERO", static_cast<double>(number));
    store::reserveCurrent(empre);
    empre.put("JURIDICA", "+");
    run.MNUMERO = number;
    run.MREGISLIS = empre.recno();
    empre.unlockRecord(empre.recno());
    store::workingSet().reset();
    return true;
  }
}

}  // namespace mx::taxentry
