// Runs one crash scenario of the table engine in the folder given, ending the process at once
// right after write number N, as a kill would: `table_crasher FOLDER SCENARIO N`.
// Prints "saved COMPANY APARTADO" ("-" for a company) as each thing is wholly saved, then
// "crashed" at the crash (exit status 0) or "finished" when the scenario ran to its end.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "../platform/crash_scenarios.h"
#include "../platform/fault_file_io.h"

int main(int argc, char** argv) {
  using namespace mx::platform::testing;
  if (argc != 4) return 2;
  const std::string name = argv[2];
  Scenario scenario = Scenario::Creation;
  if (name == "section")
    scenario = Scenario::Section;
  else if (name == "split")
    scenario = Scenario::Split;
  try {
    FaultFileIo io;
    io.crashAfter(std::atoi(argv[3]));
    io.onCrash([] {
      std::fputs("crashed\n", stdout);
      std::fflush(stdout);
      ::_exit(0);
    });
    Office office = openOffice(argv[1]);
    runScenario(scenario, office, [](Saved s) {
      std::printf("saved %d %s\n", s.company, s.apartado.empty() ? "-" : s.apartado.c_str());
      std::fflush(stdout);
    });
  } catch (const std::exception& e) {
    std::printf("failed %s\n", e.what());
    return 1;
  }
  std::puts("finished");
  return 0;
}
