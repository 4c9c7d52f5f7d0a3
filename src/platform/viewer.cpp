/*
 * Converts code page 850 text for an external viewer and builds the command that opens a file. The
 * command is the configured words if their first word is found as a program. Otherwise it is less
 * with a Windows character set, but only when a terminal is available. runViewer runs a plan while
 * the terminal is handed over.
 */
#include "platform/viewer.h"

#include "platform/terminal_handover.h"

namespace mx::platform {

std::string toViewerText(std::string_view cp850) {
  std::string out;
  out.reserve(cp850.size());
  for (const char ch : cp850) {
    const auto c = static_cast<unsigned char>(ch);
    unsigned char w = ' ';
    // For example, 'A' (65) and '_' (95) pass through unchanged, while '^' (94) and '`' (96) reach
    // the switch, match no case and become blanks.
    if ((c >= 32 && c <= 93) || c == 95 || (c >= 97 && c <= 122)) {
      w = c;
    } else {
      switch (c) {
        case 164:
          w = 241;
          break;  // ñ
        case 165:
          w = 209;
          break;  // Ñ
        case 128:
          w = 199;
          break;  // Ç
        case 135:
          w = 231;
          break;  // ç
        case 160:
          w = 225;
          break;  // á
        case 130:
          w = 233;
          break;  // é
        case 161:
          w = 237;
          break;  // í
        case 162:
          w = 243;
          break;  // ó
        case 163:
          w = 250;
          break;  // ú
        default:
          break;
      }
    }
    out.push_back(static_cast<char>(w));
  }
  return out;
}

ViewerPlan planViewer(std::string_view command, const std::string& file, bool terminal) {
  ViewerPlan plan;
  std::vector<std::string> words;
  std::size_t pos = 0;
  // Runs of blanks yield no empty words, so "  less  -S" gives {"less", "-S"}. For the last word,
  // find returns npos, substr takes the rest and pos becomes npos, which ends the loop.
  while ((pos = command.find_first_not_of(' ', pos)) != std::string_view::npos) {
    const std::size_t end = command.find(' ', pos);
    words.emplace_back(command.substr(pos, end - pos));
    pos = end;
  }
  if (!words.empty()) plan.configuredProgram = words.front();
  if (!words.empty() && findProgram(words.front())) {
    plan.argv = std::move(words);
    plan.argv.push_back(file);
    return plan;
  }
  plan.standIn = true;
  if (terminal && findProgram("less")) {
    plan.argv = {"less", file};
    plan.environment = {"LESSCHARSET=windows"};
  }
  return plan;
}

std::string describePlan(const ViewerPlan& plan) {
  std::string line;
  for (const std::string& e : plan.environment) line += e + ' ';
  for (const std::string& a : plan.argv) {
    // Comparing addresses puts a blank before every argument except the first.
    if (&a != &plan.argv.front()) line += ' ';
    line += a;
  }
  return line;
}

ProgramResult runViewer(const ViewerPlan& plan) {
  ProgramOptions options;
  options.shareTerminal = true;
  options.environment = plan.environment;
  ProgramResult result;
  withTerminalHandedOver([&] { result = runProgram(plan.argv, options); });
  return result;
}

}  // namespace mx::platform
