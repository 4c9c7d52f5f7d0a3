// Frames, centred titles, the message line and the stack of pop-up windows shared by every
// screen.
#pragma once

#include <cstddef>
#include <string_view>

namespace mx::shell {

// Draws a frame with eight characters (corners and sides, in the order of MMARCO); a ninth
// character fills the inside, which is otherwise left untouched. MBORRAR clears the rectangle.
void drawFrame(int top, int left, int bottom, int right, std::string_view chars);

// The frames of the main screen: the title band (rows 2 to 4, inside filled with "░"), the
// message box (rows 22 to 24) and the outer frame (rows 2 to 24), all over columns 0 to 79.
void drawTitleBand();
void drawMessageBox();
void drawOuterFrame();

// The message line: row 23, columns 1 to 78; texts start at column 4 and end by column 78.
inline constexpr int kMessageCol = 4;
inline constexpr std::size_t kMessageWidth = 75;
void clearMessageLine();
// A text longer than the line loses its last words (never part of a word, unless one word
// alone is wider than the line), so the frame around the line is never written over.
void writeMessage(std::string_view text);
// The longest head of the text that fits the width, cut at a blank when there is one.
std::string_view fitWidth(std::string_view text, std::size_t width);

// Writes the text centred between two columns (both included), in the title colour; a text
// wider than that loses its outer blanks, then its last words. Returns true.
bool F_CENTRA(int row, int left, int right, std::string_view text);
// Saves the rectangle, pushes it on the window stack and draws a window with its title band,
// footer band and frame; returns true.
bool F_ABRECUAD(int top, int left, int bottom, int right, std::string_view title);
// Restores the rectangle of the last window opened and pops it; nothing with an empty stack.
bool F_CIERCUAD();

}  // namespace mx::shell
