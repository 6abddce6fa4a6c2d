#include "vented_box/vented_box_dialogue.h"

#include <string_view>

#include "shell/console.h"
#include "shell/driver_params.h"
#include "vented_box/vented_box_calc.h"

namespace ovantic {
namespace {

// A Qts above this gets one warning. The 32-bit qts is compared in double, so a typed 0.8
// (held as 0.800000011920929) is warned about.
constexpr double highest_vented_qts = 0.8;

// Asked once more after a warning; the second value is taken whatever it is.
void check_vented_qts(console& con, float& qts) {
  if (static_cast<double>(qts) > highest_vented_qts) {
    con.write_byte(error_mark);
    con.write("The Q is too high for a vented box.\n");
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

// How a typed value becomes the design in force.
using recompute = vented_design (*)(float qts, float vas, float fs, float value);

// Asks `question` and, while the reply is a yes, takes a new value with `prompt` (a reply
// that is no number keeps `in_force`), recomputes the design from it and reports it.
void change_while_yes(console& con, const driver_params& d, vented_design& v,
                      std::string_view question, std::string_view prompt,
                      float vented_design::*in_force, recompute design_for) {
  con.write(question);
  while (reply_yes(con)) {
    float value = v.*in_force;
    con.write(prompt);
    reply_number(con, value);
    v = design_for(d.qts, d.vas, d.fs, value);
    print_vented_report(con, d, v);
    con.write(question);
  }
}

// The Vb and f3 questions, pass after pass, until the user accepts the design; yields it.
vented_design adjust_design(console& con, const driver_params& d, vented_design v) {
  do {
    change_while_yes(con, d, v, "\nChange Vb (Y/N)? ", "Enter new Vb (cu ft): ", &vented_design::vb,
                     design_for_volume);
    change_while_yes(con, d, v, "\nChange f3 (Y/N)?  ", "Enter new f3 (Hz):  ", &vented_design::f3,
                     design_for_f3);
    con.write("Specs OK (Y/N)?  ");
  } while (!reply_yes(con));
  return v;
}

}  // namespace

void print_vented_report(console& con, const driver_params& driver, const vented_design& design) {
  con.write("Driver:  ");
  con.write_name(driver.name.text());
  con.write("\n");
  write_line(con, "Vas: ", driver.vas, 2, " cu ft.\n");
  write_line(con, "Fs: ", driver.fs, 2, " Hz\n");
  write_line(con, "Vb: ", design.vb, 2, " cu ft.\n");
  write_line(con, "F3: ", design.f3, 2, " Hz\n");
  write_line(con, "Fb: ", design.fb, 2, " Hz\n");
  write_line(con, "max ref efficiency: ", design.max_eff, 2, " %\n");
  write_line(con, "app ref efficiency: ", design.app_eff, 2, " %\n");
  write_line(con, "Ripple: ", design.ripple, 2, " dB\n");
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
  const vented_design first = alignment_design(d.qts, d.vas, d.fs);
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
