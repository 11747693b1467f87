// The commands that the editions bind to keys. Each reads its answers from
// the session's input, prints on its output and works on its roster in
// place.
#ifndef DIALOGUE_COMMANDS_H
#define DIALOGUE_COMMANDS_H

#include "dialogue/session.h"

// How a command ends: back to the menu, or with the program's end.
enum class step { carry_on, end_of_input, quit };

using command = step (*)(session&);

// Entry: a new field of singers, the judges' scores, an appended batch.
step enter_singers(session& s);
step enter_scores(session& s);
step append_singers(session& s);

// Results: final scores and the listing by place, and a look-up by name.
step rank_singers(session& s);
step query_singer(session& s);

// Writes the roster to the edition's file.
step save_roster(session& s);

// Ends the program: no message, no save. (The command loop asks first at
// a terminal with unsaved work.)
step quit(session& s);

#endif  // DIALOGUE_COMMANDS_H
