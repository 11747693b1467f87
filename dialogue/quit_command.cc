/*
 * Ends the session through its return value alone: command_loop stops on it.
 */
#include "dialogue/commands.h"

step quit(session&) { return step::quit; }
