// The lock_holder helper run as a second process: another user holding a lock on a table
// (and telling what it reads there), for the tests of sharing between processes.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace mx::testing {

// `lock_holder <table> record <n> [field]` or `lock_holder <table> table` in a process of its
// own; the lock is held until release().
class LockHolder {
 public:
  explicit LockHolder(std::vector<std::string> args) {
    std::signal(SIGPIPE, SIG_IGN);  // a helper that ended early must not end the tests
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = MX_HELPER_DIR "/lock_holder";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = fdopen(out[0], "r");
  }
  ~LockHolder() { release(); }

  // The helper's next line: "locked" once it holds the lock ("refused" when another user
  // holds it), then, when a field was named, the field's text between brackets.
  std::string status() {
    char line[64] = {};
    if (fromChild_ == nullptr || std::fgets(line, sizeof line, fromChild_) == nullptr) return "";
    std::string s = line;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  // Lets go of the lock and waits for the helper to end.
  void release() {
    if (pid_ == 0) return;
    if (write(toChild_, "\n", 1) != 1) kill(pid_, SIGTERM);
    close(toChild_);
    int st = 0;
    waitpid(pid_, &st, 0);
    if (fromChild_) std::fclose(fromChild_);
    fromChild_ = nullptr;
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  int toChild_ = -1;
  FILE* fromChild_ = nullptr;
};

}  // namespace mx::testing
