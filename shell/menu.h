// The main menu and the loop that dispatches to the two design conversations.
#ifndef OVANTIC_SHELL_MENU_H_
#define OVANTIC_SHELL_MENU_H_

#include <optional>

#include "shell/program_end.h"

namespace ovantic {

class console;

// Writes the banner and the menu and reads one reply; yields its first byte, or nothing at
// the end of input.
std::optional<char> main_menu(console& con);

// Runs the menu until the end choice or the end of input and yields how the program ends
// (status 0 either way). The conversations' own ends (the halt, the end of input inside
// them, the arithmetic stop) leave it by exception.
program_end main_menu_loop(console& con);

}  // namespace ovantic

#endif  // OVANTIC_SHELL_MENU_H_
