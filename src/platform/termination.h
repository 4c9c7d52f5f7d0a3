// Ending the program from outside while it runs: SIGTERM, SIGHUP and SIGQUIT, and a terminal
// whose input ends or fails. Nothing is cut short where it stands: the signal handlers only
// note the request (and wake the key reader), and the next key read throws `Terminated`. Saves
// read no keys, so the save in hand finishes; the exception unwinds to the entry routine, which
// lets go of the company in work and the locks, closes the tables and gives the terminal back.
//
// The same handlers note SIGINT (Ctrl-C sent as a signal: the key reader reads it as Esc) and
// SIGWINCH (the terminal changed size).
#pragma once

namespace mx::platform {

// Thrown by a key read once the program is asked to end. Not a std::exception on purpose: no
// handler of ordinary errors may swallow it on its way to the entry routine.
class Terminated {
 public:
  explicit Terminated(int signal) : signal_(signal) {}
  // The signal that asked for the end; 0 when the terminal's input ended or failed.
  int signal() const { return signal_; }

 private:
  int signal_;
};

// Installs the handlers (restart flag set, so that no other system call sees them) and the
// pipe they wake the key reader with; a signal ignored when the program started (nohup) stays
// ignored. Removing puts the previous handlers back.
void installTerminationHandlers();
void removeTerminationHandlers();

// Readable once a handler has run; -1 while the handlers are not installed.
int signalWakeFd();
// Empties the wake pipe (the reader calls it once it has looked at the flags).
void drainSignalWake();

// Asks for the end: what a handler does for its signal, and what the key reader does (signal 0)
// when the terminal's input ends or fails. The first request is the one kept.
void requestTermination(int signal);
bool terminationRequested();
// Throws Terminated when the end is asked for, unless an exception is already unwinding (a
// destructor on the way to the entry routine): then it returns and the caller goes on.
void throwIfTerminationRequested();
// Back to no request (the tests).
void clearTerminationRequest();

// True once for each SIGINT and each SIGWINCH received since the last call.
bool takeInterrupt();
bool takeResize();

}  // namespace mx::platform
