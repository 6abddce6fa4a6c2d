#include "engine/results.h"

#include <gtest/gtest.h>

#include <limits>
#include <variant>

namespace ovantic {
namespace {

design_result with_model(std::size_t number, const high_pass& model) {
  design_result r;
  r.d.number = number;
  r.d.model = model;
  return r;
}

TEST(require_finite_responses, names_the_first_design_that_is_not_finite) {
  high_pass broken = closed_box_model(100.0, 0.7);
  broken.d[1] = std::numeric_limits<double>::infinity();
  const std::vector<design_result> designs = {with_model(1, closed_box_model(100.0, 0.7)),
                                              with_model(2, broken)};
  try {
    require_finite_responses(designs, grid_for(10.0, 1000.0, 4));
    ADD_FAILURE() << "no error";
  } catch (const study_error& e) {
    ASSERT_TRUE(std::holds_alternative<failure::response_not_finite>(e.what));
    EXPECT_EQ(std::get<failure::response_not_finite>(e.what).design, 2u);
  }
  EXPECT_NO_THROW(require_finite_responses({designs[0]}, grid_for(10.0, 1000.0, 4)));
}

}  // namespace
}  // namespace ovantic
