// The office's printer through the system's print service (CUPS): whether a queue is ready,
// and a raw byte stream (the printer's own control codes included) sent to it with the print
// client, run directly.
#pragma once

#include <string>
#include <string_view>

namespace mx::platform {

struct PrinterCheck {
  bool ready = false;
  std::string queue;   // the queue checked (the default destination's name for "")
  std::string reason;  // why it is not ready, in the words of the print client
};

// "" stands for the print service's default destination. Ready: the queue exists and accepts
// jobs.
PrinterCheck checkPrinter(std::string_view queue);

struct PrintOutcome {
  bool ok = false;
  std::string message;  // the print client's answer (the job id, or why it failed)
};

// Sends the bytes unchanged ("lp -o raw") to the queue, "" for the default destination.
PrintOutcome printRaw(std::string_view queue, std::string_view bytes);

}  // namespace mx::platform
