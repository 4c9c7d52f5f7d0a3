// A private print server for the printer tests: cupsd started from a configuration of its own
// in a temporary folder, listening only on a socket there, with queues whose device is a small
// capture backend that writes each job's bytes, as the printer would receive them, to a file.
// (A file: device runs no process at all for a raw job here, so nothing reaches the file; a
// backend is the same path every real printer's job takes.) The print client reaches it
// through CUPS_SERVER for as long as the object lives. It runs as root or as any other user.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/run_program.h"

extern char** environ;

namespace mx::platform::testing {

class CupsServer {
 public:
  CupsServer() {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "mxcups.XXXXXX").string();
    root_ = ::mkdtemp(tmpl.data());
    for (const char* d : {"spool", "cache", "state", "logs", "ppd", "ssl", "out", "bin/backend"})
      fs::create_directories(root_ / d);
    fs::permissions(root_ / "out", fs::perms::all | fs::perms::sticky_bit);
    // The print service's own filters and helpers, with the capture backend beside them.
    for (const char* d : {"daemon", "filter", "notifier"})
      fs::create_directory_symlink(fs::path("/usr/lib/cups") / d, root_ / "bin" / d);
    write(root_ / "bin/backend/capture",
          "#!/bin/sh\n"
          "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
          "out=\"${DEVICE_URI#capture:}\"\n"
          "if [ $# -ge 6 ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
          "mv \"$out.part\" \"$out\"\n");
    fs::permissions(root_ / "bin/backend/capture",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    socket_ = root_ / "cups.sock";
    write(root_ / "cupsd.conf", "Listen " + socket_.string() +
                                    "\nLogLevel warn\n"
                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                    "<Location /admin>\n  Order allow,deny\n  Allow all\n"
                                    "</Location>\n"
                                    // Queues are set up by whoever runs the tests, root or not.
                                    "DefaultPolicy open\n<Policy open>\n  <Limit All>\n"
                                    "    Order deny,allow\n  </Limit>\n</Policy>\n");
    const std::string r = root_.string();
    write(root_ / "cups-files.conf",
          "ServerRoot " + r + "\nRequestRoot " + r + "/spool\nCacheDir " + r + "/cache\nStateDir " +
              r + "/state\nTempDir " + r + "/spool\nErrorLog " + r + "/logs/error_log\nAccessLog " +
              r + "/logs/access_log\nPageLog " + r + "/logs/page_log\nServerBin " + r +
              "/bin\nDataDir /usr/share/cups\n");

    const std::string conf = (root_ / "cupsd.conf").string();
    const std::string files = (root_ / "cups-files.conf").string();
    char* argv[] = {const_cast<char*>("cupsd"),
                    const_cast<char*>("-f"),
                    const_cast<char*>("-c"),
                    const_cast<char*>(conf.c_str()),
                    const_cast<char*>("-s"),
                    const_cast<char*>(files.c_str()),
                    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (root_ / "logs/stderr").c_str(),
                                     O_WRONLY | O_CREAT, 0644);
    const int rc = ::posix_spawn(&pid_, "/usr/sbin/cupsd", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      pid_ = -1;
      return;
    }
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    for (int i = 0; i < 200 && !running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ~CupsServer() {
    ::unsetenv("CUPS_SERVER");
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  // Whether the scheduler answers.
  bool running() const {
    if (pid_ <= 0) return false;
    const ProgramResult r = admin({"lpstat", "-r"});
    return r.succeeded() && r.output.find("scheduler is running") != std::string::npos;
  }
  // What went wrong when it did not start.
  std::string startLog() const {
    return read(root_ / "logs/stderr") + read(root_ / "logs/error_log");
  }

  // A queue accepting jobs whose printer is the capture file deviceFile(name).
  ProgramResult addQueue(const std::string& name) const {
    return admin({"lpadmin", "-p", name, "-v", "capture:" + deviceFile(name).string(), "-E"});
  }
  ProgramResult removeQueue(const std::string& name) const {
    return admin({"lpadmin", "-x", name});
  }
  ProgramResult rejectJobs(const std::string& name) const { return admin({"cupsreject", name}); }
  ProgramResult makeDefault(const std::string& name) const {
    return admin({"lpadmin", "-d", name});
  }
  std::filesystem::path deviceFile(const std::string& queue) const {
    return root_ / "out" / (queue + ".prn");
  }
  // The bytes the printer of the queue received, once the job has gone through (waits up to
  // ten seconds); nothing when none arrived.
  std::optional<std::string> received(const std::string& queue) const {
    for (int i = 0; i < 400; ++i) {
      if (std::filesystem::exists(deviceFile(queue))) return read(deviceFile(queue));
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return std::nullopt;
  }

 private:
  static ProgramResult admin(const std::vector<std::string>& argv) {
    ProgramOptions o;
    o.captureOutput = true;
    o.environment = {"LC_ALL=C"};
    return runProgram(argv, o);
  }
  static void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path root_;
  std::filesystem::path socket_;
  pid_t pid_ = -1;
};

}  // namespace mx::platform::testing
