// A process the tables tests start and talk to: its standard input and output are pipes.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace mx::platform::testing {

// A helper program of the tests (table_peer unless another is named) run with `args`, in
// `folder` when one is given.
class Peer {
 public:
  explicit Peer(std::vector<std::string> args, const std::string& folder = {},
                const std::string& program = "table_peer") {
    args.insert(args.begin(), MX_HELPER_DIR "/" + program);
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toPeer_ = in[1];
    fromPeer_ = out[0];
  }
  ~Peer() {
    closeInput();
    wait();
    if (fromPeer_ >= 0) ::close(fromPeer_);
  }

  std::string readLine() {
    std::string line;
    char c;
    while (::read(fromPeer_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  // Whether a line is waiting, after waiting up to `ms`.
  bool saysSomething(int ms) {
    pollfd p{fromPeer_, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }
  void send(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(toPeer_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void closeInput() {
    if (toPeer_ >= 0) ::close(toPeer_);
    toPeer_ = -1;
  }
  // Ends the process at once, as a crash would.
  void kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
  }
  // The exit status; -1 when it did not start or did not exit normally.
  int wait() {
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = -1;
    }
    return exit_;
  }

 private:
  pid_t pid_ = -1;
  int toPeer_ = -1, fromPeer_ = -1;
  int exit_ = -1;
};

}  // namespace mx::platform::testing
