// The real program in a real terminal: a private tmux server with one 80 x 25 session running
// meridax19 in a working folder, keys typed with send-keys and the screen read with
// capture-pane. Waits poll the screen until a text shows or a time limit passes.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp850.h"

namespace mx::e2e {

class TmuxSession {
 public:
  static bool available();

  // Starts `command` in `folder` in a detached session of the given size.
  TmuxSession(const std::filesystem::path& folder, const std::string& command, int cols = 80,
              int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Key names as tmux knows them ("Enter", "C-c") or literal text.
  void keys(const std::string& tmuxKeys);
  void literal(const std::string& text);
  void resize(int cols, int rows);

  // The screen as code-page-850 rows, so that a column is a byte offset.
  std::vector<std::string> screen() const;
  // Polls until `text` (UTF-8) shows anywhere on the screen; false at the time limit.
  bool waitFor(const std::string& text,
               std::chrono::milliseconds limit = std::chrono::seconds(15)) const;
  // The text of a row from a column, as UTF-8.
  std::string row(int r, int col = 0, int width = 80) const;

 private:
  std::string tmux(const std::string& args) const;
  std::string socket_;
};

namespace detail {
inline std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

inline std::string run(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) throw std::runtime_error("cannot run: " + command);
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}
}  // namespace detail

inline bool TmuxSession::available() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

inline TmuxSession::TmuxSession(const std::filesystem::path& folder, const std::string& command,
                                int cols, int rows) {
  static int counter = 0;
  socket_ = "mx_e2e_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  tmux("-f /dev/null new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) +
       " -c " + detail::quote(folder.string()) + " " + detail::quote(command));
}

inline TmuxSession::~TmuxSession() {
  tmux("kill-server");
}

inline std::string TmuxSession::tmux(const std::string& args) const {
  return detail::run("LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " " + args + " 2>&1");
}

inline void TmuxSession::keys(const std::string& tmuxKeys) {
  tmux("send-keys " + tmuxKeys);
}

inline void TmuxSession::literal(const std::string& text) {
  tmux("send-keys -l " + detail::quote(text));
}

inline void TmuxSession::resize(int cols, int rows) {
  tmux("resize-window -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

inline std::vector<std::string> TmuxSession::screen() const {
  const std::string text = tmux("capture-pane -p");
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    rows.push_back(platform::toCp850(text.substr(start, end - start)));
    start = end + 1;
  }
  return rows;
}

inline bool TmuxSession::waitFor(const std::string& text, std::chrono::milliseconds limit) const {
  const std::string wanted = platform::toCp850(text);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    for (const std::string& r : screen())
      if (r.find(wanted) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

inline std::string TmuxSession::row(int r, int col, int width) const {
  const auto rows = screen();
  if (r < 0 || r >= static_cast<int>(rows.size())) return {};
  const std::string& line = rows[static_cast<std::size_t>(r)];
  if (col >= static_cast<int>(line.size())) return {};
  return platform::toUtf8(
      line.substr(static_cast<std::size_t>(col), static_cast<std::size_t>(width)));
}

}  // namespace mx::e2e
