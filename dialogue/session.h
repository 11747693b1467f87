// What every command works on: the one roster, the edition, the console and
// the file system.
#ifndef DIALOGUE_SESSION_H
#define DIALOGUE_SESSION_H

#include "contest/roster.h"
#include "files/file_system.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "texts/texts.h"

struct edition;

struct session {
  roster& r;
  const edition& e;
  input& in;
  output& out;
  const text_table& texts;  // out's: in the terminal's encoding
  file_system& files;
};

#endif  // DIALOGUE_SESSION_H
