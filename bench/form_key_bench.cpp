// One keystroke in a running form on the virtual console: the key is read, edits the buffer
// under the picture and the field's cells are drawn again.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/virtual_console.h"
#include "shell/form.h"
#include "shell/state.h"
#include "store/settings.h"

namespace {
namespace key = mx::platform::key;
using mx::shell::Var;

constexpr int kKeys = 1000;

void setUp(mx::platform::VirtualConsole& con) {
  mx::platform::setConsole(&con);
  mx::shell::resetShellState();
  mx::shell::resetForms();
  mx::store::settings().reset();
  mx::shell::setConfirm(true);  // a full field stays open: every key lands in the same field
}

void BM_TextFieldKey(benchmark::State& state) {
  mx::platform::VirtualConsole con;
  setUp(con);
  std::string name(35, ' ');
  for (auto _ : state) {
    mx::shell::F_GET(6, 20, Var("MNOMBRE", name), std::string(35, '!'));
    for (int i = 0; i < kKeys; ++i) con.type(i % 36 == 35 ? key::kHome : 'a' + i % 26);
    con.type(key::kEnter);
    mx::shell::runForm();
  }
  state.SetItemsProcessed(state.iterations() * (kKeys + 1));
  mx::platform::setConsole(nullptr);
}
BENCHMARK(BM_TextFieldKey);

void BM_AmountFieldKey(benchmark::State& state) {
  mx::platform::VirtualConsole con;
  setUp(con);
  mx::platform::Money amount;
  for (auto _ : state) {
    mx::shell::F_GET(7, 20, Var("MIMPORTE", amount), "99,999,999.99");
    for (int i = 0; i < kKeys; ++i) con.type(i % 10 == 9 ? key::kDel : '1' + i % 9);
    con.type(key::kEnter);
    mx::shell::runForm();
  }
  state.SetItemsProcessed(state.iterations() * (kKeys + 1));
  mx::platform::setConsole(nullptr);
}
BENCHMARK(BM_AmountFieldKey);

}  // namespace

BENCHMARK_MAIN();
