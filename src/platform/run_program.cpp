/*
 * Starts another program with posix_spawn after resolving its name through PATH. Its standard
 * input is a socket fed from memory, or /dev/null. Its output goes to an anonymous memory file, or
 * to /dev/null unless the terminal is shared. In the child every signal is reset to its default,
 * while this process ignores SIGINT and SIGQUIT until the wait returns. Captured output is read
 * back from the start of the memory file only after the child has ended.
 */
#include "platform/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace mx::platform {
namespace {

// stat follows links; a directory, or a file this user may not execute, does not count.
bool executableFile(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

// Our environment with the extra entries put in place of those of the same name.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // Any extra entry with the same name before '=' drops ours, so an extra LANG=C replaces our
    // LANG; an entry without '=' is compared whole.
    for (const std::string& x : extra)
      if (std::string_view(x).substr(0, x.find('=')) == name) replaced = true;
    if (!replaced) env.emplace_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The pointers lead into the strings' own buffers, so the strings must outlive the array and stay
// unchanged; the trailing null ends the list, as exec expects.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// A descriptor closed when it goes out of scope.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Ignores Ctrl-C and Ctrl-\ in this process while the other program runs, as system() does.
class TerminalSignalsIgnored {
 public:
  TerminalSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &int_);
    ::sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~TerminalSignalsIgnored() {
    ::sigaction(SIGINT, &int_, nullptr);
    ::sigaction(SIGQUIT, &quit_, nullptr);
  }
  TerminalSignalsIgnored(const TerminalSignalsIgnored&) = delete;
  TerminalSignalsIgnored& operator=(const TerminalSignalsIgnored&) = delete;

 private:
  struct sigaction int_ {
  }, quit_{};
};

void feed(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A socket rather than a pipe: a program that stops reading gives EPIPE, not SIGPIPE.
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // Any error, or a zero return, stops feeding silently, e.g. when the program closed its input
    // early.
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string readAll(int fd) {
  std::string out;
  ::lseek(fd, 0, SEEK_SET);
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace

std::optional<std::filesystem::path> findProgram(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) {
    std::filesystem::path p(name);
    if (executableFile(p)) return p;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  // Without PATH a fixed default list of folders is searched.
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    // An empty PATH element, as from a leading or doubled colon, means the current folder.
    std::filesystem::path p = std::filesystem::path(dir.empty() ? "." : dir) / name;
    if (executableFile(p)) return p;
    if (colon == std::string_view::npos) return std::nullopt;
    dirs.remove_prefix(colon + 1);
  }
}

ProgramResult runProgram(const std::vector<std::string>& argv, const ProgramOptions& options) {
  ProgramResult result;
  if (argv.empty()) {
    result.error = EINVAL;
    return result;
  }
  const auto program = findProgram(argv[0]);
  if (!program) {
    result.error = ENOENT;
    return result;
  }

  // Each Fd closes its descriptor on every early return below.
  Fd input[2], output;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!options.input.empty()) {
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
      result.error = errno;
      posix_spawn_file_actions_destroy(&actions);
      return result;
    }
    input[0].fd = sv[0];
    input[1].fd = sv[1];
    // dup2 onto descriptor 0 clears close-on-exec for the child's copy, while SOCK_CLOEXEC keeps
    // both originals out of the program.
    posix_spawn_file_actions_adddup2(&actions, sv[1], STDIN_FILENO);
  } else if (!options.shareTerminal) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (options.captureOutput) {
    output.fd = ::memfd_create("mx-program-output", MFD_CLOEXEC);
    if (output.fd < 0) {
      result.error = errno;
      posix_spawn_file_actions_destroy(&actions);
      return result;
    }
    // Output and error share one descriptor and so one offset, and their text interleaves in the
    // order it was written.
    posix_spawn_file_actions_adddup2(&actions, output.fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.fd, STDERR_FILENO);
  } else if (!options.shareTerminal) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }

  // The program starts with the default action for every signal this one handles or ignores,
  // and nothing blocked.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigfillset(&defaults);
  // SIGKILL and SIGSTOP are removed because their action cannot be changed.
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> args = argv;
  std::vector<std::string> env = mergedEnvironment(options.environment);
  std::vector<char*> argp = pointers(args), envp = pointers(env);

  // Taken before the spawn, so a Ctrl-C in the moment before the child exists does not end this
  // process; the old actions come back when the function returns, after the wait.
  TerminalSignalsIgnored ignored;
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, program->c_str(), &actions, &attr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    result.error = rc;
    return result;
  }
  result.started = true;
  // Our copy of the child's end is closed first, so a send to a program that has exited or closed
  // its input fails instead of blocking once the socket buffer is full.
  if (input[1].fd >= 0) {
    ::close(input[1].fd);
    input[1].fd = -1;
    feed(input[0].fd, options.input);
    ::close(input[0].fd);
    input[0].fd = -1;
  }
  int status = 0;
  // Retried only when a signal interrupts the wait; any other error returns with started true and
  // exitCode still -1.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      result.error = errno;
      return result;
    }
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (output.fd >= 0) result.output = readAll(output.fd);
  return result;
}

std::string describeResult(const ProgramResult& result) {
  // A program that never started is described by its errno text, e.g. the system's message for
  // ENOENT.
  if (!result.started) return std::strerror(result.error);
  if (result.signal != 0) return "signal " + std::to_string(result.signal);
  return "exit status " + std::to_string(result.exitCode);
}

}  // namespace mx::platform
