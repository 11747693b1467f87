// The process's own console: standard input and standard output.
#ifndef CONSOLE_STANDARD_CONSOLE_H
#define CONSOLE_STANDARD_CONSOLE_H

#include "console/byte_streams.h"

byte_source& standard_input();
byte_sink& standard_output();

#endif  // CONSOLE_STANDARD_CONSOLE_H
