#include "vented_box/vented_box_dialogue.h"

#include "shell/console.h"
#include "shell/driver_params.h"
#include "vented_box/vented_box_calc.h"

namespace ovantic {
namespace {

// The design in force. Every change recomputes all of it from the value typed, so its
// fields always belong to one design.
struct vented_design {
  float vb = 0.0f;       // cubic feet
  float f3 = 0.0f;       // hertz
  float fb = 0.0f;       // hertz
  float max_eff = 0.0f;  // percent
  float app_eff = 0.0f;  // percent
  float ripple = 0.0f;   // decibels
};

// The formulas take the 32-bit quantities widened exactly.
constexpr double wide(float quantity) {
  return static_cast<double>(quantity);
}

// A Qts above this gets one warning. The 32-bit qts is compared in double, so a typed 0.8
// (held as 0.800000011920929) is warned about.
constexpr double highest_vented_qts = 0.8;

vented_design first_design(const driver_params& d) {
  vented_design v;
  v.vb = alignment_volume(wide(d.vas), wide(d.qts));
  v.f3 = alignment_f3(wide(d.fs), wide(d.qts));
  v.fb = alignment_fb(wide(d.fs), wide(d.qts));
  v.max_eff = max_ref_efficiency(wide(v.vb), wide(v.f3));
  v.app_eff = app_ref_efficiency(wide(v.vb), wide(v.f3));
  v.ripple = vented_ripple(wide(d.qts), wide(d.vas), wide(v.vb));
  return v;
}

// Completes a design whose vb and f3 are set: fb, the ripple, then the two efficiencies.
vented_design completed(const driver_params& d, vented_design v) {
  v.fb = fb_for_volume(wide(d.vas), wide(v.vb), wide(d.fs));
  v.ripple = vented_ripple(wide(d.qts), wide(d.vas), wide(v.vb));
  v.max_eff = max_ref_efficiency(wide(v.vb), wide(v.f3));
  v.app_eff = app_ref_efficiency(wide(v.vb), wide(v.f3));
  return v;
}

// The design for a box of volume `vb`; the efficiencies use the f3 worked out from it.
vented_design design_for_volume(const driver_params& d, float vb) {
  vented_design v;
  v.vb = vb;
  v.f3 = f3_for_volume(wide(d.fs), wide(d.vas), wide(v.vb));
  return completed(d, v);
}

// The design with cut-off `f3`; everything else follows from the volume worked out from it.
vented_design design_for_f3(const driver_params& d, float f3) {
  vented_design v;
  v.f3 = f3;
  v.vb = volume_for_f3(wide(d.vas), wide(v.f3), wide(d.fs));
  return completed(d, v);
}

void report(console& con, const driver_params& d, const vented_design& v) {
  print_vented_report(con, d.name.text(), d.vas, d.fs, v.vb, v.f3, v.fb, v.max_eff, v.app_eff,
                      v.ripple);
}

void write_line(console& con, std::string_view label, float value, int decimals,
                std::string_view unit) {
  con.write(label);
  con.write_number(value, decimals);
  con.write(unit);
}

driver_params ask_driver(console& con) {
  driver_params d;
  con.write("\tEnter driver name: ");
  d.name = reply_word(con);
  con.write("\tEnter Qts: ");
  reply_number(con, d.qts);
  // Asked once more after a warning; the second value is taken whatever it is.
  if (wide(d.qts) > highest_vented_qts) {
    con.write_byte(error_mark);
    con.write("The Q is too high for a vented box.\n");
    con.write("Enter Qts: ");
    reply_number(con, d.qts);
  }
  con.write("\tEnter driver Vas (cu ft): ");
  reply_number(con, d.vas);
  con.write("\tEnter driver free air resonance (Hz): ");
  reply_number(con, d.fs);
  return d;
}

// Asks `question` and, while the reply is a yes, takes a new value with `prompt` (a reply
// that is no number keeps `in_force`), recomputes the design from it and reports it.
template <typename Recompute>
void change_while_yes(console& con, const driver_params& d, vented_design& v,
                      std::string_view question, std::string_view prompt,
                      float vented_design::*in_force, Recompute recompute) {
  con.write(question);
  while (reply_yes(con)) {
    float value = v.*in_force;
    con.write(prompt);
    reply_number(con, value);
    v = recompute(d, value);
    report(con, d, v);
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

void print_vented_report(console& con, std::string_view name, float vas, float fs, float vb,
                         float f3, float fb, float max_eff, float app_eff, float ripple) {
  con.write("Driver:  ");
  con.write_name(name);
  con.write("\n");
  write_line(con, "Vas: ", vas, 2, " cu ft.\n");
  write_line(con, "Fs: ", fs, 2, " Hz\n");
  write_line(con, "Vb: ", vb, 2, " cu ft.\n");
  write_line(con, "F3: ", f3, 2, " Hz\n");
  write_line(con, "Fb: ", fb, 2, " Hz\n");
  write_line(con, "max ref efficiency: ", max_eff, 2, " %\n");
  write_line(con, "app ref efficiency: ", app_eff, 2, " %\n");
  write_line(con, "Ripple: ", ripple, 2, " dB\n");
}

void print_vented_final_report(console& con, std::string_view name, float vas, float fs, float vb,
                               float f3, float fb, float max_eff, float app_eff, float ripple,
                               float vent_length) {
  print_vented_report(con, name, vas, fs, vb, f3, fb, max_eff, app_eff, ripple);
  write_line(con, "Vent Length: ", vent_length, 2, " in\n");
}

void vented_box_dialogue(console& con) {
  con.write_byte(heading_mark);
  con.write("\t\tTRELM Vented Box Enclosure Design\n\n");
  const driver_params d = ask_driver(con);
  const vented_design first = first_design(d);
  report(con, d, first);
  const vented_design v = adjust_design(con, d, first);

  // Each diameter is tried on the accepted design; only the last length is kept.
  float vent_diameter = 0.0f;  // inches
  float vent_length = 0.0f;    // inches
  do {
    con.write("Enter vent diameter (inches): ");
    reply_number(con, vent_diameter);
    vent_length = vent_length_for_diameter(wide(v.vb), wide(v.fb), wide(vent_diameter));
    write_line(con, "Vent length is: ", vent_length, 2, "\n");
    con.write("Change vent diameter (Y/N)?  ");
  } while (reply_yes(con));

  print_vented_final_report(con, d.name.text(), d.vas, d.fs, v.vb, v.f3, v.fb, v.max_eff, v.app_eff,
                            v.ripple, vent_length);
  wait_for_return(con);
}

}  // namespace ovantic
