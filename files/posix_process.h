// Which process this is, for a save's temporary names. The system is asked
// once per process, not once per save. A child made by fork is another
// process, and asks again.
#ifndef FILES_POSIX_PROCESS_H
#define FILES_POSIX_PROCESS_H

#include <sys/types.h>

// The process's id (getpid).
pid_t this_process();

#endif  // FILES_POSIX_PROCESS_H
