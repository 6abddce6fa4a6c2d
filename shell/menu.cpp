/*
 * Shows the menu, runs the chosen conversation and starts over when it returns or the choice is
 * invalid, until the end choice or the end of input.
 */
#include "shell/menu.h"

#include "closed_box/closed_box_dialogue.h"
#include "shell/console.h"
#include "vented_box/vented_box_dialogue.h"

namespace ovantic {

std::optional<char> main_menu(console& con) {
  con.write_byte(heading_mark);
  con.write("\tOVANTIC\n");
  con.write("\n\t\tV]ented Box Design");
  con.write("\n\t\tC]losed Box Design");
  con.write("\n\t\tE]nd Program");
  con.write("\n\n\tEnter Choice [V,C,E]:  ");
  const auto reply = con.read_word();
  if (!reply) return std::nullopt;
  // Later bytes are ignored: "vented" chooses the same as "v".
  return reply->first();
}

program_end main_menu_loop(console& con) {
  for (;;) {
    const auto choice = main_menu(con);
    // Same status as the end choice, with true passed as well for the end of input.
    if (!choice) return {exit_ended_by_user, true};
    switch (*choice) {
      case 'V':
      case 'v':
        vented_box_dialogue(con);
        break;
      case 'C':
      case 'c':
        closed_box_dialogue(con);
        break;
      case 'E':
      case 'e':
        return {exit_ended_by_user};
      default:
        con.write_byte(error_mark);
        con.write("Invalid choice: ");
        con.write_byte(*choice);
        con.write("\n");
        break;
    }
  }
}

}  // namespace ovantic
