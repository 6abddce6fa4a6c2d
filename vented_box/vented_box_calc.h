// The vented-box formulas: the alignment from Qts, the two reference efficiencies, the
// ripple, the recalculations after a new box volume or a new cut-off frequency, and the
// length of a round vent.
//
// Each operation is one formula on the checked arithmetic. Arguments are the conversation's
// 32-bit quantities widened to double; the result is rounded to 32 bits. Volumes are in cubic
// feet, frequencies in hertz, the vent in inches, the ripple in decibels and the efficiencies
// in percent. Nothing is tested: an argument that makes a formula undefined raises an
// arithmetic_fault, or makes pow, sqrt or log10 write a domain message and go on with their
// substitute.
#ifndef OVANTIC_VENTED_BOX_VENTED_BOX_CALC_H_
#define OVANTIC_VENTED_BOX_VENTED_BOX_CALC_H_

namespace ovantic {

// The box volume of the alignment for a driver. A qts of 0 gives 0.
float alignment_volume(double vas, double qts);
// The cut-off frequency of the alignment; a qts of 0 or below gives 0 after a domain message.
float alignment_f3(double fs, double qts);
// The tuning frequency of the alignment; a qts of 0 or below gives 0 after a domain message.
float alignment_fb(double fs, double qts);

// The maximum reference efficiency of a box of volume vb with cut-off f3.
float max_ref_efficiency(double vb, double f3);
// The second ("app") reference efficiency of the same box.
float app_ref_efficiency(double vb, double f3);

// 20 log10(2.6 qts (vas / vb)^0.35). A vb of 0 divides by zero; a ratio or product of 0 or
// below reaches log10 as such, whose substitute then overflows the result.
float vented_ripple(double qts, double vas, double vb);

// The cut-off frequency of a box of volume vb: sqrt(vas / vb) fs.
float f3_for_volume(double fs, double vas, double vb);
// The tuning frequency of a box of volume vb: (vas / vb)^0.32 fs.
float fb_for_volume(double vas, double vb, double fs);
// The volume that gives the cut-off f3, the inverse of f3_for_volume.
float volume_for_f3(double vas, double f3, double fs);

// The length of a round vent of the given diameter that tunes a box of volume vb to fb.
// Small diameters give negative lengths, which are returned as they are.
float vent_length_for_diameter(double vb, double fb, double vent_diameter);

}  // namespace ovantic

#endif  // OVANTIC_VENTED_BOX_VENTED_BOX_CALC_H_
