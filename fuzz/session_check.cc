#include "fuzz/session_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialogue/command_loop.h"
#include "contest/scoring.h"
#include "tests/fakes.h"

namespace {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken invariant: %s\n", what);
  std::abort();
}

// A field holds its text, a NUL, and zeros after it.
bool well_formed(const char* field, std::size_t width) {
  const char* nul = static_cast<const char*>(std::memchr(field, '\0', width));
  if (nul == nullptr) return false;
  for (const char* at = nul; at < field + width; ++at) {
    if (*at != '\0') return false;
  }
  return true;
}

}  // namespace

void check_session(const edition& e, const unsigned char* data, std::size_t size) {
  unsigned char faults = size > 0 ? data[0] : 0;
  std::size_t chunk = size > 1 ? 1 + data[1] % 64 : 1;
  std::string typed(reinterpret_cast<const char*>(data) + (size > 2 ? 2 : size),
                    size > 2 ? size - 2 : 0);
  if (faults & 0x40) chunk = 1 << 20;

  memory_source source(typed, chunk);
  memory_sink sink;
  sink.fail = (faults & 0x80) != 0;
  memory_file_system files;
  files.fail_create = faults & 1;
  files.fail_write = faults & 2;
  files.fail_close = faults & 4;
  files.fail_replace = faults & 8;

  roster r{};
  int status = command_loop(e, r, source, sink, files);
  require(status == (sink.fail ? 1 : 0), "exit status");

  require(r.n >= 0 && r.n <= max_singers, "n within 0..99");
  require(r.m >= 0 && r.m <= max_singers, "m within 0..99");
  require(e.appending || r.m == 0, "no appended singers without appending");
  int extent = roster_extent(e, r);
  require(extent >= 0 && extent <= max_singers, "at most 99 singers");
  for (int s = 0; s < slot_count; ++s) {
    require(well_formed(r.singers[s].name, name_width), "name NUL-terminated");
    require(well_formed(r.singers[s].id, id_width), "id NUL-terminated");
  }

  // The listing by place prints every slot once, in place order.
  assign_ranks(r, extent);
  int order[slot_count];
  order_by_place(r, extent, order);
  bool seen[slot_count] = {};
  for (int i = 0; i < extent; ++i) {
    int slot = order[i];
    require(slot >= 1 && slot <= extent && !seen[slot], "listing slot once");
    seen[slot] = true;
    int rank = r.singers[slot].rank;
    require(rank >= 1 && rank <= extent, "rank within 1..N");
    if (i > 0) require(r.singers[order[i - 1]].rank <= rank, "listing in place order");
  }

  // A save leaves the file whole, or the file as it was, and no temporary.
  for (const auto& [path, bytes] : files.files) {
    require(path == e.save_path, "only the edition's file is left");
    if (e.save == save_kind::roster_file) {
      require(bytes.size() % 36 == 0, "whole records");
    }
  }
}
