#include "closed_box/closed_box_dialogue.h"

#include "closed_box/closed_box_calc.h"
#include "closed_box/closed_box_report.h"
#include "shell/console.h"
#include "shell/driver_questions.h"

namespace ovantic {
namespace {

bool ask_filled(console& con) {
  con.write("Do you want a filled enclosure [Y/N]?  ");
  return reply_yes(con);
}

// One pass of the design loop from the design choice to the report. Its wanted value starts
// at 0 on every pass, so a reply that is no number never brings back an earlier pass's value.
void design_pass(console& con, const driver_params& driver) {
  con.write("\tSpecify:\n\t\t1. Vb\n\t\t2.  Qtc\n");
  con.write("\nEnter choice [1,2]:  ");
  const char choice = reply_word(con).first();
  float wanted = 0.0f;
  closed_box_design design{};
  if (choice == '1') {
    con.write("Enter the desired volume (cu ft):  ");
    reply_number(con, wanted);
    const bool filled = ask_filled(con);
    design = closed_box_for_volume(driver, wanted, filled);
  } else if (choice == '2') {
    con.write("Enter the desired Qtc:  ");
    reply_number(con, wanted);
    const bool filled = ask_filled(con);
    design = closed_box_for_qtc(driver, wanted, filled);
  } else {
    con.write_byte(error_mark);
    con.write("ERROR IN YOUR CHOICE, PROGRAM IS HALTING\n");
    throw program_end{exit_halted};
  }
  print_closed_box_report(con, design, driver.name.text());
}

}  // namespace

void print_closed_box_report(console& con, const closed_box_design& design, std::string_view name) {
  con.write("Final Design for driver: ");
  con.write_name(name);
  con.write("\n\n");
  write_closed_box_figures(con, design);
}

void closed_box_dialogue(console& con) {
  con.write_byte(heading_mark);
  con.write("\t\tTRELM Closed Box Enclosure Design\n\n");
  const driver_params driver = ask_driver(con);
  do {
    design_pass(con, driver);
    con.write("\nSpecs OK [Y/N]?  ");
  } while (!reply_yes(con));
  wait_for_return(con);
}

}  // namespace ovantic
