// The commands that the editions bind to keys. Each command reads its
// answers from the session's input, prints on the session's output, and
// changes the session's roster in place.
#ifndef DIALOGUE_COMMANDS_H
#define DIALOGUE_COMMANDS_H

#include "dialogue/session.h"

// How a command ends: it goes back to the menu, or it ends the program.
enum class step { carry_on, end_of_input, quit };

using command = step (*)(session&);

// Entry commands: enter a new field of singers, enter the judges' scores,
// or append a batch of singers.
step enter_singers(session& s);
step enter_scores(session& s);
step append_singers(session& s);

// Result commands: compute the final scores, list the singers by place,
// and look a singer up by name.
step rank_singers(session& s);
step query_singer(session& s);

// Writes the roster to the edition's file.
step save_roster(session& s);

// Ends the program without a message and without saving. (At a terminal
// with unsaved work, the command loop asks first.)
step quit(session& s);

#endif  // DIALOGUE_COMMANDS_H
