// The terminal back end without a terminal: the key reader fed the bytes of real terminals
// through a pipe, the requests to end, and the colour mapping.
#include <gtest/gtest.h>
#include <unistd.h>

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/terminal_colors.h"
#include "platform/terminal_input.h"
#include "platform/termination.h"

using namespace mx::platform;

namespace {
// A pipe standing for the terminal: what a test writes, the real key reader reads.
class FedReader {
 public:
  // Opens a pipe and gives its read end to a KeyReader. escDelayMs is how long a lone Esc waits
  // for the rest of a sequence before it counts as the Esc key. If the pipe fails, the constructor
  // throws before any reader exists.
  explicit FedReader(int escDelayMs) {
    if (::pipe(fds_) != 0) throw std::runtime_error("pipe");
    reader_ = std::make_unique<KeyReader>(fds_[0], escDelayMs);
  }
  // Skips ends already set to -1 so a hung-up write end is not closed twice. It clears the
  // termination request because a test that reaches end of input sets it, and later tests in the
  // same process would otherwise see it.
  ~FedReader() {
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
    clearTerminationRequest();
  }
  // All the bytes go in one write, so the reader sees them as if a terminal had sent them at once.
  // A short write fails the test, although ASSERT_EQ only leaves send itself.
  void send(std::string_view bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Closing the write end lets the reader see end of input once it has read every byte sent
  // before.
  void hangUp() {
    ::close(fds_[1]);
    fds_[1] = -1;
  }
  KeyReader& reader() { return *reader_; }
  // Every key read until no more come within `quietMs`.
  std::vector<int> keys(int quietMs = 60) {
    std::vector<int> out;
    for (;;) {
      const KeyReader::Input in = reader_->read(quietMs);
      if (in.kind == KeyReader::Input::Kind::Timeout) return out;
      if (in.kind == KeyReader::Input::Kind::Key) out.push_back(in.key);
    }
  }

 private:
  // The value -1 marks an end that is closed, so the destructor leaves it alone.
  int fds_[2] = {-1, -1};
  std::unique_ptr<KeyReader> reader_;
};

}  // namespace

// The bytes real terminals send, fed to the key reader the program reads the terminal with.
// Every sequence is followed by a typed "7", which must come through as itself: a sequence is
// never cut short nor read as Esc and letters.
TEST(TerminalKeys, TheSequencesOfCommonTerminalsAreReadAsTheirKeys) {
  // The terminal and what fields only label a failure; only bytes and keys drive the check.
  struct Case {
    const char* terminal;
    const char* what;
    std::string bytes;
    std::vector<int> keys;
  };
  // An empty keys list means the whole sequence must be swallowed. Since the typed '7' must still
  // follow, leftover bytes of a swallowed sequence would show up as extra keys before it.
  const Case cases[] = {
      {"xterm", "Up", "\x1b[A", {key::kUp}},
      {"xterm", "Down", "\x1b[B", {key::kDown}},
      {"xterm", "Right", "\x1b[C", {key::kRight}},
      {"xterm", "Left", "\x1b[D", {key::kLeft}},
      {"xterm", "Up (cursor keys mode)", "\x1bOA", {key::kUp}},
      {"xterm", "Left (cursor keys mode)", "\x1bOD", {key::kLeft}},
      {"xterm", "Home", "\x1b[H", {key::kHome}},
      {"xterm", "End", "\x1b[F", {key::kEnd}},
      {"xterm", "Home (cursor keys mode)", "\x1bOH", {key::kHome}},
      {"xterm", "End (cursor keys mode)", "\x1bOF", {key::kEnd}},
      {"xterm", "Ins", "\x1b[2~", {key::kIns}},
      {"xterm", "Del", "\x1b[3~", {key::kDel}},
      {"xterm", "PgUp", "\x1b[5~", {key::kPgUp}},
      {"xterm", "PgDn", "\x1b[6~", {key::kPgDn}},
      {"xterm", "Ctrl-Right", "\x1b[1;5C", {key::kRight}},
      {"xterm", "Shift-Up", "\x1b[1;2A", {key::kUp}},
      {"xterm", "Shift-Home", "\x1b[1;2H", {key::kHome}},
      {"xterm", "Ctrl-End", "\x1b[1;5F", {key::kEnd}},
      {"xterm", "Ctrl-PgDn", "\x1b[6;5~", {key::kPgDn}},
      {"xterm", "Alt-Del", "\x1b[3;3~", {key::kDel}},
      {"xterm", "Ctrl-Alt-Shift-Ins", "\x1b[2;8~", {key::kIns}},
      {"xterm", "Ctrl-Up (old modifier form)", "\x1bO5A", {key::kUp}},
      {"xterm", "keypad 0 and 9 (application keypad)", "\x1bOp\x1bOy", {'0', '9'}},
      {"xterm",
       "keypad Enter, + - . (application keypad)",
       "\x1bOM\x1bOk\x1bOm\x1bOn",
       {key::kEnter, '+', '-', '.'}},
      {"xterm", "Shift-A (modifyOtherKeys)", "\x1b[27;2;65~", {'A'}},
      {"xterm", "Ctrl-C (modifyOtherKeys)", "\x1b[27;5;99~", {key::kEsc}},
      {"xterm", "Ctrl-A (modifyOtherKeys): no key of ours", "\x1b[27;5;97~", {}},
      {"xterm", "F1: no key of ours", "\x1bOP", {}},
      {"xterm", "Shift-F1: no key of ours", "\x1b[1;2P", {}},
      {"xterm", "F5: no key of ours", "\x1b[15~", {}},
      {"xterm", "Ctrl-F12: no key of ours", "\x1b[24;5~", {}},
      {"xterm", "keypad 5: no key of ours", "\x1b[E", {}},
      {"xterm", "Alt-x: no key of ours", "\x1bx", {}},
      {"xterm", "Alt-ñ: no key of ours", "\x1b\xc3\xb1", {}},
      {"xterm", "focus in: no key of ours", "\x1b[I", {}},
      {"xterm", "mouse report: no key of ours", "\x1b[<0;12;5M", {}},
      {"xterm", "paste brackets", "\x1b[200~12\x1b[201~", {'1', '2'}},
      {"xterm", "a reply to a query", "\x1b[?1;2c", {}},
      {"xterm", "Shift-Tab: no key of ours", "\x1b[Z", {}},
      {"kitty", "a (extended keys)", "\x1b[97u", {'a'}},
      {"kitty", "Ctrl-C (extended keys)", "\x1b[99;5u", {key::kEsc}},
      {"rxvt", "Home", "\x1b[7~", {key::kHome}},
      {"rxvt", "End", "\x1b[8~", {key::kEnd}},
      {"rxvt", "Shift-Home", "\x1b[7$", {key::kHome}},
      {"rxvt", "Ctrl-End", "\x1b[8^", {key::kEnd}},
      {"rxvt", "Ctrl-Shift-PgUp", "\x1b[5@", {key::kPgUp}},
      {"rxvt", "Shift-Del", "\x1b[3$", {key::kDel}},
      {"rxvt", "Shift-Up", "\x1b[a", {key::kUp}},
      {"rxvt", "Shift-Right", "\x1b[c", {key::kRight}},
      {"rxvt", "Ctrl-Left", "\x1bOd", {key::kLeft}},
      {"rxvt", "Ctrl-Down", "\x1bOb", {key::kDown}},
      {"rxvt", "Alt-Up", "\x1b\x1b[A", {key::kUp}},
      {"rxvt", "Alt-Home", "\x1b\x1b[7~", {key::kHome}},
      {"rxvt", "F1: no key of ours", "\x1b[11~", {}},
      {"Linux console", "Home", "\x1b[1~", {key::kHome}},
      {"Linux console", "End", "\x1b[4~", {key::kEnd}},
      {"Linux console", "Ins", "\x1b[2~", {key::kIns}},
      {"Linux console", "Del", "\x1b[3~", {key::kDel}},
      {"Linux console", "PgUp", "\x1b[5~", {key::kPgUp}},
      {"Linux console", "PgDn", "\x1b[6~", {key::kPgDn}},
      {"Linux console", "Down", "\x1b[B", {key::kDown}},
      {"Linux console", "F1: no key of ours", "\x1b[[A", {}},
      {"Linux console", "F5: no key of ours", "\x1b[[E", {}},
      {"screen/tmux", "Home", "\x1b[1~", {key::kHome}},
      {"screen/tmux", "End", "\x1b[4~", {key::kEnd}},
      {"screen/tmux", "Up (cursor keys mode)", "\x1bOA", {key::kUp}},
      {"screen/tmux", "Ctrl-Left", "\x1b[1;5D", {key::kLeft}},
      {"screen/tmux", "Shift-End", "\x1b[4;2~", {key::kEnd}},
      {"screen/tmux",
       "Home, End, Home run together",
       "\x1b[1~\x1b[4~\x1b[1~",
       {key::kHome, key::kEnd, key::kHome}},
      {"PuTTY", "Home", "\x1b[1~", {key::kHome}},
      {"PuTTY", "End", "\x1b[4~", {key::kEnd}},
      {"PuTTY", "Ctrl-Up", "\x1bOA", {key::kUp}},
      {"PuTTY", "Alt-End", "\x1b\x1b[4~", {key::kEnd}},
      {"PuTTY", "PgDn", "\x1b[6~", {key::kPgDn}},
      {"PuTTY", "F1: no key of ours", "\x1b[11~", {}},
      {"PuTTY", "F12: no key of ours", "\x1b[24~", {}},
      {"any", "Enter (CR)", "\r", {key::kEnter}},
      {"any", "Enter (LF)", "\n", {key::kEnter}},
      {"any", "Backspace (DEL)", "\x7f", {key::kBackspace}},
      {"any", "Backspace (^H)", "\b", {key::kBackspace}},
      {"any", "Tab", "\t", {key::kTab}},
      {"any", "Ctrl-C acts as Esc", "\x03", {key::kEsc}},
      {"any", "^A: no key of ours", "\x01", {}},
      {"any", "letters and signs", "a+-. ", {'a', '+', '-', '.', ' '}},
      {"UTF-8", "ñ Ñ ç Ç", "\xc3\xb1\xc3\x91\xc3\xa7\xc3\x87", {0xA4, 0xA5, 0x87, 0x80}},
      {"UTF-8",
       "á é í ó ú ü º",
       "\xc3\xa1\xc3\xa9\xc3\xad\xc3\xb3\xc3\xba\xc3\xbc\xc2\xba",
       {0xA0, 0x82, 0xA1, 0xA2, 0xA3, 0x81, 0xA7}},
      {"UTF-8", "euro sign: not in the code page", "\xe2\x82\xac", {}},
      {"UTF-8", "CJK letter: not in the code page", "\xe4\xb8\xad", {}},
      {"UTF-8", "C1 control", "\xc2\x85", {}},
      {"UTF-8", "a stray continuation byte", "\x80", {}},
      {"UTF-8", "an invalid byte", "\xff", {}},
      {"UTF-8", "a letter cut short", "\xc3", {}},
      {"any",
       "an unknown sequence of many parameters",
       "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20z",
       {}},
  };
  // Each case gets a fresh pipe and reader, so a state left pending by one case cannot spill into
  // the next.
  for (const Case& c : cases) {
    FedReader fed(10);
    fed.send(c.bytes + "7");
    std::vector<int> expected = c.keys;
    expected.push_back('7');
    EXPECT_EQ(fed.keys(), expected) << c.terminal << ", " << c.what;
  }
}

// These inputs end with Esc or with a broken sequence, so nothing is appended. What remains must
// resolve once the 10 ms delay passes without more bytes.
TEST(TerminalKeys, ALoneEscIsTheEscKeyOnceTheDelayHasPassed) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> keys;
  };
  // An incomplete sequence is dropped when the delay expires, and an Esc or control byte arriving
  // inside one ends it. For example, "\x1b[1\r" yields only kEnter, and "\x1b\x1b\x1b[4~" yields
  // kEsc and then kEnd.
  const Case cases[] = {
      {"Esc", "\x1b", {key::kEsc}},
      {"Esc, Esc", "\x1b\x1b", {key::kEsc, key::kEsc}},
      {"Esc, Esc, Esc", "\x1b\x1b\x1b", {key::kEsc, key::kEsc, key::kEsc}},
      {"a sequence cut short is dropped", "\x1b[1", {}},
      {"Esc O cut short is dropped", "\x1bO", {}},
      {"Esc, then a sequence", "\x1b\x1b\x1b[4~", {key::kEsc, key::kEnd}},
      {"a sequence broken by Esc", "\x1b[1\x1b", {key::kEsc}},
      {"a sequence broken by Enter", "\x1b[1\r", {key::kEnter}},
  };
  for (const Case& c : cases) {
    FedReader fed(10);
    fed.send(c.bytes);
    EXPECT_EQ(fed.keys(), c.keys) << c.what;
  }
}

// With a 2000 ms delay, the rest of the sequence arrives after 30 ms, well within the delay, so
// the reader must join it with the Esc into one Home key rather than report Esc.
TEST(TerminalKeys, ASequenceSplitWithinTheDelayIsOneKey) {
  FedReader fed(2000);
  fed.send("\x1b");
  std::thread rest([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    fed.send("[1~");
  });
  // A timeout of -1 waits without limit. The thread is joined before the checks so the sender has
  // finished its write.
  const KeyReader::Input in = fed.reader().read(-1);
  rest.join();
  EXPECT_EQ(in.kind, KeyReader::Input::Kind::Key);
  EXPECT_EQ(in.key, key::kHome);
}

// The 20 ms read ends well before the 2000 ms Esc delay, so the Esc must stay pending rather than
// be reported or discarded. The bytes sent afterwards then complete it into End.
TEST(TerminalKeys, ATimedReadThatRunsOutLeavesAPendingEscForLater) {
  FedReader fed(2000);
  fed.send("\x1b");
  EXPECT_EQ(fed.reader().read(20).kind, KeyReader::Input::Kind::Timeout);
  fed.send("[4~");
  const KeyReader::Input in = fed.reader().read(1000);
  EXPECT_EQ(in.kind, KeyReader::Input::Kind::Key);
  EXPECT_EQ(in.key, key::kEnd);
}

// The terminal gone (end of input): the read ends the program instead of waiting (or spinning)
// for ever; a read made while that exception unwinds gives nothing instead of throwing again.
TEST(TerminalKeys, EndOfInputAsksTheProgramToEnd) {
  // The '1' written before the hang-up must still be delivered, and only the following read meets
  // end of input.
  FedReader fed(10);
  fed.send("1");
  fed.hangUp();
  EXPECT_EQ(fed.reader().read(-1).key, '1');
  try {
    fed.reader().read(-1);
    FAIL() << "no end after the end of input";
  } catch (const Terminated& end) {
    // A signal value of 0 marks an end caused by end of input rather than by a signal.
    EXPECT_EQ(end.signal(), 0);
  }
  EXPECT_TRUE(terminationRequested());

  // The destructor of this probe reads while an exception is unwinding. If the read threw there,
  // std::terminate would end the whole test program, so it must return Timeout instead.
  struct ReadsWhileUnwinding {
    KeyReader& reader;
    KeyReader::Input::Kind& got;
    ~ReadsWhileUnwinding() { got = reader.read(-1).kind; }
  };
  // Starting from Key proves the Timeout seen afterwards came from the read in the probe's
  // destructor.
  KeyReader::Input::Kind got = KeyReader::Input::Kind::Key;
  try {
    const ReadsWhileUnwinding probe{fed.reader(), got};
    throw std::runtime_error("on the way to the entry routine");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(got, KeyReader::Input::Kind::Timeout);
}

// The signals reach a reader that waits without limit: SIGTERM, SIGHUP and SIGQUIT end the
// program through the read, SIGINT (Ctrl-C sent as a signal) is read as Esc.
TEST(TerminalKeys, SignalsWakeAWaitingReader) {
  struct Case {
    int signal;
    bool ends;
  };
  const Case cases[] = {{SIGTERM, true}, {SIGHUP, true}, {SIGQUIT, true}, {SIGINT, false}};
  for (const Case& c : cases) {
    // The handler in place before the test is examined without changing it.
    struct sigaction before {};
    sigaction(c.signal, nullptr, &before);
    if (before.sa_handler == SIG_IGN) continue;  // ignored by whoever started the tests: kept so
    // The handlers are installed before waiting, and removed after the sender is joined, so later
    // tests get the default signal behaviour back.
    installTerminationHandlers();
    FedReader fed(10);
    // The sender waits 50 ms so that the signal arrives while the read is already blocked without
    // limit.
    std::thread sender([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ::kill(::getpid(), c.signal);
    });
    // ended stays -1 unless a Terminated escapes the read, and in keeps Timeout unless a key is
    // read.
    int ended = -1;
    KeyReader::Input in{KeyReader::Input::Kind::Timeout};
    try {
      in = fed.reader().read(-1);
    } catch (const Terminated& end) {
      ended = end.signal();
    }
    sender.join();
    removeTerminationHandlers();
    if (c.ends) {
      EXPECT_EQ(ended, c.signal) << c.signal;
    } else {
      EXPECT_EQ(ended, -1) << c.signal;
      EXPECT_EQ(in.kind, KeyReader::Input::Kind::Key) << c.signal;
      EXPECT_EQ(in.key, key::kEsc) << c.signal;
    }
  }
}

// On 8 colours, a bright foreground becomes bold and a bright background loses its brightness.
// From 16 colours up, bright colours are the base colour plus 8. With 0 colours, every case is
// foreground 7 on 0, where black on white is shown reversed and a bright foreground is shown bold.
TEST(TerminalColors, PcColoursMapToCursesColoursOnEightAndSixteenColourTerminals) {
  struct Case {
    const char* what;
    std::uint8_t attr;
    int colors;
    TerminalColor expected;
  };
  const Case cases[] = {
      {"N/W on 8", color::attr(color::kBlack, color::kWhite), 8, {COLOR_BLACK, COLOR_WHITE}},
      {"B/W on 8", color::attr(color::kBlue, color::kWhite), 8, {COLOR_BLUE, COLOR_WHITE}},
      {"R/W on 8", color::attr(color::kRed, color::kWhite), 8, {COLOR_RED, COLOR_WHITE}},
      {"W/R on 8", color::attr(color::kWhite, color::kRed), 8, {COLOR_WHITE, COLOR_RED}},
      {"brown is yellow", color::attr(color::kBrown, color::kCyan), 8, {COLOR_YELLOW, COLOR_CYAN}},
      {"GR+/B+ on 8: bold, plain blue",
       color::attr(14, 9),
       8,
       {COLOR_YELLOW, COLOR_BLUE, true, false}},
      {"GR+/B+ on 16: bright colours", color::attr(14, 9), 16, {COLOR_YELLOW + 8, COLOR_BLUE + 8}},
      {"GR+/B+ on 256", color::attr(14, 9), 256, {COLOR_YELLOW + 8, COLOR_BLUE + 8}},
      {"mono N/W reversed", color::attr(color::kBlack, color::kWhite), 0, {7, 0, false, true}},
      {"mono W/N plain", color::kMonochrome, 0, {7, 0, false, false}},
      {"mono W+/N bold", color::attr(15, 0), 0, {7, 0, true, false}},
  };
  for (const auto& c : cases) {
    // terminalColor takes the attribute and the number of colours the terminal has; 0 stands for a
    // monochrome terminal.
    const TerminalColor got = terminalColor(c.attr, c.colors);
    EXPECT_EQ(got.fg, c.expected.fg) << c.what;
    EXPECT_EQ(got.bg, c.expected.bg) << c.what;
    EXPECT_EQ(got.bold, c.expected.bold) << c.what;
    EXPECT_EQ(got.reverse, c.expected.reverse) << c.what;
  }
}

TEST(TerminalColors, SixtyFourPairsHoldEveryCombinationOfEightColours) {
  // With 64 pairs, white on black is always pair 0, and the other 63 combinations each get their
  // own number from 1 to 63, marked fresh the first time.
  ColorPairs pairs(64);
  std::set<short> numbers;
  for (short fg = 0; fg < 8; ++fg)
    for (short bg = 0; bg < 8; ++bg) {
      const auto p = pairs.pairFor(fg, bg);
      if (fg == COLOR_WHITE && bg == COLOR_BLACK) {
        EXPECT_EQ(p.number, 0);
        continue;
      }
      EXPECT_TRUE(p.fresh);
      EXPECT_GT(p.number, 0);
      EXPECT_LT(p.number, 64);
      numbers.insert(p.number);
    }
  EXPECT_EQ(numbers.size(), 63u);
  // Asking again for a combination already given returns its number, not marked fresh, so it is
  // not set up a second time.
  const auto again = pairs.pairFor(COLOR_BLUE, COLOR_WHITE);
  EXPECT_FALSE(again.fresh);
  EXPECT_NE(again.number, 0);
}

// With room for 3 pairs, only numbers 1 and 2 can be handed out, since 0 is the default pair. A
// third combination gets 0 and is not marked fresh.
TEST(TerminalColors, PairsThatRunOutFallBackToTheDefaultPair) {
  ColorPairs pairs(3);
  EXPECT_EQ(pairs.pairFor(COLOR_BLACK, COLOR_WHITE).number, 1);
  EXPECT_EQ(pairs.pairFor(COLOR_BLUE, COLOR_WHITE).number, 2);
  const auto none = pairs.pairFor(COLOR_RED, COLOR_WHITE);
  EXPECT_EQ(none.number, 0);
  EXPECT_FALSE(none.fresh);
}
