// The shell's run state: the last prompt answer, the message suffix, the pass flag of entry
// screens, the last key remembered by a hot-key action, the window stack, the frame strings
// and the colour mode. One instance for the run; tests reset it between cases.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/console.h"

namespace mx::shell {

// The attributes of one colour setting: normal text, the field being edited, the other fields.
struct ColorSet {
  std::uint8_t normal;
  std::uint8_t edit;
  std::uint8_t unselected;
  friend bool operator==(const ColorSet&, const ColorSet&) = default;
};

namespace colors {
using platform::color::attr;
using namespace platform::color;
// "N/W,GR+/B+,,,W/B"
inline constexpr ColorSet kNormal{attr(kBlack, kWhite), attr(kBrown | kBright, kBlue | kBright),
                                  attr(kWhite, kBlue)};
// "B/W,GR+/B+,,,W/B"
inline constexpr ColorSet kTitle{attr(kBlue, kWhite), attr(kBrown | kBright, kBlue | kBright),
                                 attr(kWhite, kBlue)};
// "R/W,GR+/B+,,,W/R"
inline constexpr ColorSet kTitleScreen{attr(kRed, kWhite), attr(kBrown | kBright, kBlue | kBright),
                                       attr(kWhite, kRed)};
// The console's default monochrome colours: white on black, fields in reverse.
inline constexpr ColorSet kMonochrome{attr(kWhite, kBlack), attr(kBlack, kWhite),
                                      attr(kBlack, kWhite)};
}  // namespace colors

struct ShellState {
  std::string MOPCION = " ";  // last answer of a prompt; "-" after an abandoned screen
  std::string MMENSAJE;       // suffix of the next option prompt
  std::string MPASA = "+";    // "+": the entry screen only shows; "-": it edits
  int M_ULTIMA_T = 0;         // key remembered by F_SETVALID / F_SETKEY
  std::vector<platform::SavedRect> A_VENTANA;  // saved rectangles of the open windows
  std::vector<std::array<int, 4>> A_MARCO;     // their top, left, bottom, right
  std::string MMARCO;                          // "╔═╗║╝═╚║" in code page 850
  std::string MBORRAR = std::string(9, ' ');
  bool colorOn = false;                   // colour setting on and the console able to show it
  ColorSet colors = colors::kMonochrome;  // the colour setting in use
};

ShellState& shellState();
// Back to the start-up values (empty window stack, monochrome, MOPCION " ").
void resetShellState();

}  // namespace mx::shell
