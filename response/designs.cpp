#include "response/designs.h"

#include "response/closed_designs.h"
#include "response/design_steps.h"
#include "response/response_error.h"
#include "response/vented_designs.h"

namespace ovantic {
namespace {

// The designs as asked for, with "every alignment" in place of each alignment that exists
// for the driver.
std::vector<design_request> expanded(const response_request& r) {
  std::vector<design_request> out;
  for (const design_request& d : r.designs) {
    if (d.by != design_by::every_alignment) {
      out.push_back(d);
      continue;
    }
    for (const alignment a : alignments_for_request(r)) {
      out.push_back({design_by::alignment, 0.0f, a});
    }
  }
  return out;
}

}  // namespace

std::vector<response_design> make_designs(const response_request& r) {
  const std::vector<design_request> wanted = expanded(r);
  if (wanted.size() > max_designs) {
    throw usage_error("at most " + std::to_string(max_designs) + " designs at once, not " +
                      std::to_string(wanted.size()));
  }
  std::vector<response_design> designs;
  const auto what = [&] { return "design " + std::to_string(designs.size() + 1); };
  if (r.kind == box_kind::closed) {
    if (wanted.empty()) throw usage_error("closed needs at least one --qtc or --vb");
    for (const design_request& d : wanted) designs.push_back(closed_design_for(r, d, what()));
    return designs;
  }
  if (r.designs.empty()) designs.push_back(vented_alignment_design(r, what()));
  if (!r.designs.empty() && wanted.empty()) {
    throw usage_error("--alignment all: no classical alignment exists for Qts " +
                      shortest(r.driver.qts) + " at Ql " + shortest(r.ql));
  }
  for (const design_request& d : wanted) {
    designs.push_back(d.by == design_by::alignment ? aligned_design(r, d.named, what())
                                                   : vented_design_for(r, d, what()));
  }
  return designs;
}

}  // namespace ovantic
