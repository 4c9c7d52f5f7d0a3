// A FileIo for tests that makes chosen writes go wrong. Writes (pwrite, ftruncate, rename,
// unlink) are numbered from 1 from the moment the faults are planned; write number n can fail
// with an errno, write half its bytes, be interrupted before writing, or be the last one that
// reaches the disk: from the crash on nothing more is written and every later write throws
// Crash too, as if the process had been killed there. The test then drops the engine's
// objects and opens the folder afresh. Reads can be interrupted as well.
#pragma once

#include <errno.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>

#include "platform/file_io.h"

namespace mx::platform::testing {

class FaultFileIo : public FileIo {
 public:
  struct Crash : std::runtime_error {
    Crash() : std::runtime_error("simulated crash") {}
  };
  enum class Fault { None, Fail, Short, Interrupt, CrashAfter };

  // Installs itself in place of the POSIX calls for its lifetime.
  FaultFileIo() : before_(setFileIo(this)) {}
  ~FaultFileIo() override { setFileIo(before_); }
  FaultFileIo(const FaultFileIo&) = delete;
  FaultFileIo& operator=(const FaultFileIo&) = delete;

  // Write n (1-based) fails with `error` (Fail) or is changed as the fault says.
  void plan(int n, Fault fault, int error = EIO) { faults_[n] = {fault, error}; }
  // Write n is the last to reach the disk.
  void crashAfter(int n) { plan(n, Fault::CrashAfter); }
  // With a handler, a crash calls it instead of throwing (a helper process ends itself there).
  void onCrash(std::function<void()> handler) { onCrash_ = std::move(handler); }
  // The next `n` reads are interrupted (EINTR) before reading anything.
  void interruptReads(int n) { interruptedReads_ = n; }

  int writes() const { return writes_; }
  bool crashed() const { return crashed_; }

  ssize_t pread(int fd, void* buf, std::size_t count, off_t offset) override {
    if (interruptedReads_ > 0) {
      --interruptedReads_;
      errno = EINTR;
      return -1;
    }
    return FileIo::pread(fd, buf, count, offset);
  }
  ssize_t pwrite(int fd, const void* buf, std::size_t count, off_t offset) override {
    const Entry f = next();
    switch (f.fault) {
      case Fault::Fail:
        errno = f.error;
        return -1;
      case Fault::Interrupt:
        errno = EINTR;
        return -1;
      case Fault::Short:
        return FileIo::pwrite(fd, buf, count > 1 ? count / 2 : count, offset);
      case Fault::CrashAfter: {
        const ssize_t put = FileIo::pwrite(fd, buf, count, offset);
        crash();
        return put;
      }
      case Fault::None:
        break;
    }
    return FileIo::pwrite(fd, buf, count, offset);
  }
  int ftruncate(int fd, off_t length) override {
    return mutate([&] { return FileIo::ftruncate(fd, length); });
  }
  int rename(const char* from, const char* to) override {
    return mutate([&] { return FileIo::rename(from, to); });
  }
  int unlink(const char* name) override {
    return mutate([&] { return FileIo::unlink(name); });
  }

 private:
  struct Entry {
    Fault fault = Fault::None;
    int error = 0;
  };

  Entry next() {
    if (crashed_) crash();
    ++writes_;
    auto it = faults_.find(writes_);
    return it == faults_.end() ? Entry{} : it->second;
  }
  template <typename Call>
  int mutate(Call call) {
    const Entry f = next();
    switch (f.fault) {
      case Fault::Fail:
        errno = f.error;
        return -1;
      case Fault::Interrupt:
        errno = EINTR;
        return -1;
      case Fault::CrashAfter: {
        const int rc = call();
        crash();
        return rc;
      }
      case Fault::Short:
      case Fault::None:
        break;
    }
    return call();
  }
  [[noreturn]] void crash() {
    crashed_ = true;
    if (onCrash_) onCrash_();
    throw Crash();
  }

  FileIo* before_;
  std::map<int, Entry> faults_;
  std::function<void()> onCrash_;
  int writes_ = 0;
  int interruptedReads_ = 0;
  bool crashed_ = false;
};

}  // namespace mx::platform::testing
