/*
 * Fills one driver record question by question, in a fixed order, and returns it by value.
 */
#include "shell/driver_questions.h"

#include "shell/console.h"

namespace ovantic {

driver_params ask_driver(console& con, void (*check_qts)(console& con, float& qts)) {
  driver_params driver;
  con.write("\tEnter driver name: ");
  driver.name = reply_word(con);
  con.write("\tEnter Qts: ");
  reply_number(con, driver.qts);
  // Works on the field itself, so a Qts entered again replaces the first reply.
  if (check_qts != nullptr) check_qts(con, driver.qts);
  con.write("\tEnter driver Vas (cu ft): ");
  reply_number(con, driver.vas);
  con.write("\tEnter driver free air resonance (Hz): ");
  reply_number(con, driver.fs);
  return driver;
}

}  // namespace ovantic
