// The main menu with its listings and maintenance submenus, and the confirmed exit.
#pragma once

namespace mx::app {

// Runs the main menu until the user confirms leaving the program.
void mainMenu();

}  // namespace mx::app
