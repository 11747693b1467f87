// The real files of the platform the program runs on, for reading.
#ifndef FILES_NATIVE_FILE_READER_H
#define FILES_NATIVE_FILE_READER_H

#include "files/file_reader.h"

file_reader& native_file_reader();

#endif  // FILES_NATIVE_FILE_READER_H
