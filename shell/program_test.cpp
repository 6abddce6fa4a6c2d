#include "shell/program.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/byte_stream.h"

namespace ovantic {
namespace {

// With standard output and standard error in one sink, the order of the two shows: the
// domain message and the stop message are written at once, the collected output after them.
TEST(run_program, writes_the_stop_message_before_the_pending_output) {
  memory_source in("c w 0.35 2.5 28 1 -1.5 n\n");
  string_sink both;
  EXPECT_EQ(run_program(in, both, both, false), 131);
  const std::string messages =
      "sqrt: DOMAIN error\n\nrun-time error M6103: MATH\n- floating-point error: divide by 0\n";
  EXPECT_EQ(both.text.substr(0, messages.size()), messages);
  const std::string output = both.text.substr(messages.size());
  EXPECT_EQ(output.substr(0, 10), "\x1a\tOVANTIC\n");
  EXPECT_TRUE(output.ends_with("Do you want a filled enclosure [Y/N]?  ")) << output;
}

}  // namespace
}  // namespace ovantic
