// What every command works on: the single roster, the edition, the console
// and the file system.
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
  const text_table& texts;  // the texts for out, in the terminal's encoding
  file_system& files;
  // The roster as the last successful save wrote it, or as it was when the
  // run began. Whatever differs from it is the operator's unsaved work.
  roster& saved;
};

#endif  // DIALOGUE_SESSION_H
