/*
 * Answers the save command by carrying on at once, leaving the session untouched.
 */
#include "console/commands.h"

step save_roster(session&) { return step::carry_on; }
