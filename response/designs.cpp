/*
 * Turns a request into finished designs in two passes over its groups. The first expands each
 * group only to count its designs, so a request over the limit is refused before any design is
 * calculated. The second expands the groups again and appends each result to one list shared by
 * all of them.
 */
#include "response/designs.h"

#include "response/closed_designs.h"
#include "response/design_steps.h"
#include "response/response_error.h"
#include "response/vented_designs.h"

namespace ovantic {
namespace {

// The group's designs as asked for, with each alignment that exists for the driver in place
// of "every alignment".
std::vector<design_request> expanded(const response_request& r, const design_group& g) {
  std::vector<design_request> out;
  for (const design_request& d : g.designs) {
    if (d.by != design_by::every_alignment) {
      out.push_back(d);
      continue;
    }
    const std::vector<alignment> found = alignments_for_group(r, g);
    if (found.empty()) {
      // The counting pass expands first, so this error comes before any design is worked out.
      throw usage_error("--alignment all: no classical alignment exists for Qts " +
                        shortest(r.driver.qts) + " at Ql " + shortest(g.ql));
    }
    for (const alignment a : found) out.push_back({design_by::alignment, 0.0f, a});
  }
  return out;
}

void add_group(const response_request& r, const design_group& g,
               std::vector<response_design>& designs) {
  const std::vector<design_request> wanted = expanded(r, g);
  // Evaluated anew at each call, so numbering runs on across groups: with two designs in the list,
  // the next is "design 3".
  const auto what = [&] { return "design " + std::to_string(designs.size() + 1); };
  if (g.kind == box_kind::closed) {
    if (wanted.empty()) throw usage_error("closed needs at least one --qtc or --vb");
    for (const design_request& d : wanted) designs.push_back(closed_design_for(r, g, d, what()));
    return;
  }
  // A vented group without requests still yields one design; the loop below then has nothing to
  // do.
  if (wanted.empty()) designs.push_back(vented_alignment_design(r, g, what()));
  for (const design_request& d : wanted) {
    designs.push_back(d.by == design_by::alignment ? aligned_design(r, g, d.named, what())
                                                   : vented_design_for(r, g, d, what()));
  }
}

std::size_t count_of(const response_request& r) {
  std::size_t count = 0;
  for (const design_group& g : r.groups) {
    const std::size_t n = expanded(r, g).size();
    // Must match add_group: an empty vented group counts as one, an empty closed group as zero,
    // since add_group refuses it.
    count += n == 0 && g.kind == box_kind::vented ? 1 : n;
  }
  return count;
}

}  // namespace

std::vector<response_design> make_designs(const response_request& r) {
  if (const std::size_t count = count_of(r); count > max_designs) {
    throw usage_error("at most " + std::to_string(max_designs) + " designs at once, not " +
                      std::to_string(count));
  }
  std::vector<response_design> designs;
  for (const design_group& g : r.groups) add_group(r, g, designs);
  return designs;
}

}  // namespace ovantic
