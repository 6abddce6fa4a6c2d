// ovantic-response in the page: the companion on the arguments the page gives, in the
// module's own file system, its standard output and error collected whole.
#include <sys/stat.h>

#include "response/companion.h"
#include "shell/byte_stream.h"
#include "web/wasm/delivery.h"

int main(int argc, char** argv) {
  // The file mode mask of a usual system, for the files the run makes: the module's own
  // starts at 0777, which would leave them unreadable.
  umask(022);
  ovantic::string_sink out;
  ovantic::string_sink errors;
  const int status = ovantic::run_companion(argc, argv, out, errors);
  return ovantic::deliver(out.text, errors.text, status);
}
