// The one door to the console: every prompt, report and reply of the program passes here.
//
// Replies are read word by word from a byte source in fixed-size blocks; what a read leaves
// unread stays pending for the next one. Output is collected in a fixed buffer and handed to
// a byte sink when it fills, at every flush, after each text when the sink is a terminal,
// and before a read that would have to wait for input, so that a prompt is always out
// before its reply is awaited.
#ifndef OVANTIC_SHELL_CONSOLE_H_
#define OVANTIC_SHELL_CONSOLE_H_

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include "shell/byte_stream.h"
#include "shell/program_end.h"
#include "shell/word.h"

namespace ovantic {

// Opens the main-menu banner and the two design headings.
inline constexpr char heading_mark = '\x1a';
// Opens the three error messages.
inline constexpr char error_mark = '\x1b';
// In the input, this byte ends it for good.
inline constexpr char end_of_input_mark = '\x1a';

enum class number_read { number, no_number, end_of_input };

// The digits of a number reply as they are read.
struct number_digits;

class console {
 public:
  // `interactive`: the sink is a terminal, so every text is handed over at once.
  console(byte_source& in, byte_sink& out, bool interactive);
  console(const console&) = delete;
  console& operator=(const console&) = delete;

  // Writing texts. Each call is one text for the purpose of showing it on a terminal.
  void write(std::string_view text) {
    append(text.data(), text.size());
    if (interactive_) flush();
  }
  // "%c"
  void write_byte(char byte);
  // "%3.2f", "%3.3f" and "%1.2f": the 32-bit value with `decimals` digits after the point.
  void write_number(float value, int decimals);
  // "%-20s"
  void write_name(std::string_view name);
  // A report's line begins: the console's lines have nothing before their text.
  void line_start() {}
  // Hands everything pending to the sink.
  void flush();
  // Gives the input that was read from the source but not consumed back to it (as far as
  // the source can take it back), so that whoever reads the input next starts where the
  // program stopped. Called once, when the program ends.
  void give_back_input();

  // The next word, or nothing at the end of input.
  std::optional<word> read_word();
  // Sets `quantity` from the next number of the input; leaves it as it was when the reply
  // is no number or the input has ended. A number beyond the 32-bit range raises overflow.
  number_read read_number(float& quantity);

 private:
  // The next input byte without taking it, or nothing at the end of input.
  std::optional<char> peek() {
    if (in_pos_ < in_size_ && in_buffer_[in_pos_] != end_of_input_mark) return in_buffer_[in_pos_];
    return peek_at_block_end();
  }
  // peek where the block is used up or holds the end-of-input byte.
  std::optional<char> peek_at_block_end();
  // Reads the next block; false at the end of input.
  bool refill();
  void take() { ++in_pos_; }
  void skip_white_space();
  // The digits and the point of a number reply, then its exponent, if any.
  void read_mantissa(number_digits& n);
  void read_exponent(number_digits& n);
  // Inline, so that the length of a literal text is known where it is copied.
  void append(const char* data, std::size_t size) {
    if (size <= out_buffer_.size() - out_size_) {
      std::memcpy(out_buffer_.data() + out_size_, data, size);
      out_size_ += size;
    } else {
      append_in_blocks(data, size);
    }
  }
  void append_in_blocks(const char* data, std::size_t size);

  byte_source& in_;
  byte_sink& out_;
  bool interactive_;
  bool input_ended_ = false;
  // The input ended at the mark byte, which is consumed with it.
  bool ended_at_mark_ = false;
  std::size_t in_pos_ = 0;
  std::size_t in_size_ = 0;
  std::size_t out_size_ = 0;
  std::array<char, 1 << 16> in_buffer_;
  std::array<char, 1 << 16> out_buffer_;
};

// The reads of a conversation: as `read_word` and `read_number`, except that the end of
// input ends the program with `exit_input_ended`, since the conversation cannot be finished.
word reply_word(console& con);
void reply_number(console& con, float& quantity);

// The yes/no rule: a yes is a word whose first byte is "Y" or "y".
bool is_yes(const word& reply);
// Reads a yes/no reply with `reply_word`.
bool reply_yes(console& con);

// The closing pause of both conversations: "\nEnter y to return ", then one word that is
// not examined. At the end of input it ends at once.
void wait_for_return(console& con);

}  // namespace ovantic

#endif  // OVANTIC_SHELL_CONSOLE_H_
