// Frames, centred titles, the message line and the stack of pop-up windows shared by every
// screen.
#pragma once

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

// The message line: row 23, columns 1 to 78; texts start at column 4.
void clearMessageLine();
void writeMessage(std::string_view text);

// Writes the text centred between two columns, in the title colour; returns true.
bool F_CENTRA(int row, int left, int right, std::string_view text);
// Saves the rectangle, pushes it on the window stack and draws a window with its title band,
// footer band and frame; returns true.
bool F_ABRECUAD(int top, int left, int bottom, int right, std::string_view title);
// Restores the rectangle of the last window opened and pops it; nothing with an empty stack.
bool F_CIERCUAD();

}  // namespace mx::shell
