// The real file system of the platform the program runs on.
#ifndef ROSTERFILES_NATIVE_FILE_SYSTEM_H
#define ROSTERFILES_NATIVE_FILE_SYSTEM_H

#include "rosterfiles/file_system.h"

file_system& native_file_system();

#endif  // ROSTERFILES_NATIVE_FILE_SYSTEM_H
