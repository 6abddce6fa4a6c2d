// ovantic in the page: the conversation on the replies the page gives (the file "replies" of
// the module's file system), its standard output and error collected whole.
#include <fstream>
#include <iterator>
#include <string>

#include "shell/byte_stream.h"
#include "shell/program.h"
#include "web/wasm/delivery.h"

int main() {
  std::ifstream file("/replies", std::ios::binary);
  const std::string replies((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
  ovantic::memory_source in(replies);
  ovantic::string_sink out;
  ovantic::string_sink errors;
  const int status = ovantic::run_program(in, out, errors, false);
  return ovantic::deliver(out.text, errors.text, status);
}
