#include "vented_box/vented_box_dialogue.h"

#include <string_view>

#include "shell/console.h"
#include "shell/driver_questions.h"
#include "vented_box/vented_box_calc.h"
#include "vented_box/vented_box_report.h"

namespace ovantic {
namespace {

// Asked once more after a warning; the second value is taken whatever it is.
void check_vented_qts(console& con, float& qts) {
  if (qts_too_high_for_vented(qts)) {
    con.write_byte(error_mark);
    con.write(qts_too_high_warning);
    con.write("Enter Qts: ");
    reply_number(con, qts);
  }
}

void write_line(console& con, std::string_view label, float value, int decimals,
                std::string_view unit) {
  con.write(label);
  con.write_number(value, decimals);
  con.write(unit);
}

// Asks `prompt` and yields the value typed; a reply that is no number keeps `in_force`.
float ask_new_value(console& con, std::string_view prompt, float in_force) {
  con.write(prompt);
  reply_number(con, in_force);
  return in_force;
}

// The Vb and f3 questions, pass after pass, until the user accepts the design; yields it.
// While the reply to a change question is a yes, a new value is taken, the design
// recomputed from it and reported.
vented_design adjust_design(console& con, const driver_params& d, vented_design v) {
  do {
    con.write("\nChange Vb (Y/N)? ");
    while (reply_yes(con)) {
      v = design_for_volume(d, ask_new_value(con, "Enter new Vb (cu ft): ", v.vb));
      print_vented_report(con, d, v);
      con.write("\nChange Vb (Y/N)? ");
    }
    con.write("\nChange f3 (Y/N)?  ");
    while (reply_yes(con)) {
      v = design_for_f3(d, ask_new_value(con, "Enter new f3 (Hz):  ", v.f3));
      print_vented_report(con, d, v);
      con.write("\nChange f3 (Y/N)?  ");
    }
    con.write("Specs OK (Y/N)?  ");
  } while (!reply_yes(con));
  return v;
}

}  // namespace

void print_vented_report(console& con, const driver_params& driver, const vented_design& design) {
  con.write("Driver:  ");
  con.write_name(driver.name.text());
  con.write("\n");
  write_vented_figures(con, driver, design);
}

void print_vented_final_report(console& con, const driver_params& driver,
                               const vented_design& design, float vent_length) {
  print_vented_report(con, driver, design);
  write_line(con, "Vent Length: ", vent_length, 2, " in\n");
}

void vented_box_dialogue(console& con) {
  con.write_byte(heading_mark);
  con.write("\t\tTRELM Vented Box Enclosure Design\n\n");
  const driver_params d = ask_driver(con, check_vented_qts);
  const vented_design first = alignment_design(d);
  print_vented_report(con, d, first);
  const vented_design v = adjust_design(con, d, first);

  // Each diameter is tried on the accepted design; only the last length is kept.
  float vent_diameter = 0.0f;  // inches
  float vent_length = 0.0f;    // inches
  do {
    con.write("Enter vent diameter (inches): ");
    reply_number(con, vent_diameter);
    vent_length = vent_length_for_diameter(v.vb, v.fb, vent_diameter);
    write_line(con, "Vent length is: ", vent_length, 2, "\n");
    con.write("Change vent diameter (Y/N)?  ");
  } while (reply_yes(con));

  print_vented_final_report(con, d, v, vent_length);
  wait_for_return(con);
}

}  // namespace ovantic
