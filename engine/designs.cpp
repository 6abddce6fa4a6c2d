/*
 * Turns a study's groups into one list of designs, in group order. The designs are counted first,
 * so a study over the limit is refused before a box is worked out. Each group's requests are then
 * expanded, passed to the closed or vented calculation and given the group's chain. The growing
 * list is shared by the groups, and its size gives the next design its number.
 */
#include "engine/designs.h"

#include <cmath>

#include "engine/closed_designs.h"
#include "engine/vented_designs.h"

namespace ovantic {
namespace {

// The group's designs as asked for, with each alignment that exists for the driver in place
// of "every alignment".
std::vector<design_request> expanded(const study& s, const study_group& g) {
  // Runs once for the count and again for the build, so an alignment request that finds nothing
  // already fails during the count, ahead of the check on the limit.
  std::vector<design_request> out;
  for (const design_request& d : g.designs) {
    if (d.by != design_by::every_alignment) {
      out.push_back(d);
      continue;
    }
    const std::vector<alignment> found = alignments_for_group(s, g);
    if (found.empty()) {
      throw study_error{failure::no_alignment_for_driver{s.driver.conversation.qts, g.ql}};
    }
    for (const alignment a : found) out.push_back({design_by::alignment, 0.0f, a});
  }
  return out;
}

// The group's chain for a design with a response, resolved at its own Fc and Qtc or Fb, and
// what its transforms say of it.
void add_chain(const study_group& g, design& d) {
  if (g.eq.empty() || !d.model) return;
  const bool closed = d.kind == box_kind::closed;
  const auto figure = [](float value) { return static_cast<double>(value); };
  d.eq = design_eq{resolve_chain(g.eq, closed ? std::optional(figure(d.closed.fc)) : std::nullopt,
                                 closed ? std::optional(figure(d.closed.qtc)) : std::nullopt,
                                 d.fb ? std::optional(figure(*d.fb)) : std::nullopt),
                   std::nullopt};
  for (const resolved_stage& stage : d.eq->chain.stages) {
    if (stage.asked.kind != eq_kind::transform) continue;
    if (!closed) d.warnings.emplace_back(warning::transform_on_vented{});
    // Written as a negated comparison so that a NaN k is caught along with zero and negative ones.
    if (!stage.circuit || !(stage.circuit->k > 0.0)) {
      d.warnings.emplace_back(
          warning::transform_unbuildable{stage.circuit ? stage.circuit->k : std::nan("")});
    }
  }
}

void add_group(const study& s, const study_group& g, std::vector<design>& designs) {
  const std::vector<design_request> wanted = expanded(s, g);
  // Read before add appends the design: with three in the list the next is 4, whichever group they
  // came from.
  const auto next = [&] { return designs.size() + 1; };
  const auto add = [&](design d) {
    add_chain(g, d);
    designs.push_back(std::move(d));
  };
  if (g.kind == box_kind::closed) {
    if (wanted.empty()) throw study_error{failure::closed_group_without_designs{}};
    for (const design_request& d : wanted) add(closed_design_for(s, g, d, next()));
    return;
  }
  if (wanted.empty()) add(vented_alignment_design(s, g, next()));
  for (const design_request& d : wanted) {
    add(d.by == design_by::alignment ? aligned_design(s, g, d.named, next())
                                     : vented_design_for(s, g, d, next()));
  }
}

std::size_t count_of(const study& s) {
  std::size_t count = 0;
  for (const study_group& g : s.groups) {
    const std::size_t n = expanded(s, g).size();
    // A vented group without requests counts as 1 because add_group makes one design for it; an
    // empty closed group counts as 0 and is refused there.
    count += n == 0 && g.kind == box_kind::vented ? 1 : n;
  }
  return count;
}

}  // namespace

std::vector<design> make_designs(const study& s) {
  if (const std::size_t count = count_of(s); count > max_designs) {
    throw study_error{failure::too_many_designs{count, max_designs}};
  }
  std::vector<design> designs;
  for (const study_group& g : s.groups) add_group(s, g, designs);
  return designs;
}

}  // namespace ovantic
