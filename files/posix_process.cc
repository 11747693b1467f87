#include "files/posix_process.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

namespace {

// The id, once it has been asked for. It is 0 before that (no process has
// id 0), and 0 again in a child made by fork, which has its own id.
std::atomic<pid_t> process{0};

void forget() { process.store(0, std::memory_order_relaxed); }

// The id is kept only where a fork makes the child forget it.
bool may_keep() {
  static const bool forgotten_on_fork = pthread_atfork(nullptr, nullptr, forget) == 0;
  return forgotten_on_fork;
}

}  // namespace

pid_t this_process() {
  pid_t id = process.load(std::memory_order_relaxed);
  if (id != 0) return id;
  id = ::getpid();
  if (may_keep()) process.store(id, std::memory_order_relaxed);
  return id;
}
