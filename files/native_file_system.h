// The real file system of the platform the program runs on.
#ifndef FILES_NATIVE_FILE_SYSTEM_H
#define FILES_NATIVE_FILE_SYSTEM_H

#include "files/file_system.h"

file_system& native_file_system();

#endif  // FILES_NATIVE_FILE_SYSTEM_H
