#include "fuzz/session_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "characters/gb18030.h"
#include "contest/scoring.h"
#include "dialogue/command_loop.h"
#include "files/replace_file.h"
#include "fuzz/require.h"
#include "tests/fakes.h"

namespace {

// Whether a field holds its text, then a NUL, then only zeros.
bool well_formed(const char* field, std::size_t width) {
  const char* nul = static_cast<const char*>(std::memchr(field, '\0', width));
  if (nul == nullptr) return false;
  for (const char* at = nul; at < field + width; ++at) {
    if (*at != '\0') return false;
  }
  return true;
}

// The file systems a session may meet are picked by the low four bits of
// the first byte. A value with a single bit set makes one step fail: 1
// makes creating fail, 2 writing, 4 closing and 8 replacing. The other
// values make the other steps fail, or put a file, link or folder in the
// save's way; 0 leaves the file system as it is.
struct file_setup {
  const char* saved_at;  // where the save's file ends up
  std::string stale;     // a stale file at the first temporary name, or empty
};

file_setup set_up(memory_file_system& files, const edition& e, unsigned choice) {
  file_setup setup{e.save_path, ""};
  char name[file_path_capacity];
  switch (choice & 15) {
    case 1:
      files.fail_create = true;
      break;
    case 2:
      files.fail_write = true;
      break;
    case 3:
      files.fail_look = true;
      break;
    case 4:
      files.fail_close = true;
      break;
    case 5:
      files.fail_sync = true;
      break;
    case 6:
      files.fail_carry_access = true;
      break;
    case 7:
      files.fail_sync_folder = true;
      break;
    case 8:
      files.fail_replace = true;
      break;
    case 9:  // an empty file in a folder that takes no new file
    case 10:
    case 15:
      files.files[e.save_path] = "";
      files.folder_takes_no_new_files = true;
      files.fail_write = (choice & 15) == 10;
      files.fail_sync = (choice & 15) == 15;
      break;
    case 11:
      files.files[e.save_path] = "";
      files.read_only.insert(e.save_path);
      break;
    case 12:  // the first temporary names are taken
      temporary_name(e.save_path, files.seed, 0, name, sizeof name);
      setup.stale = name;
      files.files[setup.stale] = "stale";
      temporary_name(e.save_path, files.seed, 1, name, sizeof name);
      files.folders.insert(name);
      temporary_name(e.save_path, files.seed, 2, name, sizeof name);
      files.links[name] = "elsewhere";
      break;
    case 13:
      files.links[e.save_path] = "named-by-a-link";
      setup.saved_at = "named-by-a-link";
      break;
    case 14:
      files.folders.insert(e.save_path);
      break;
  }
  return setup;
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
  file_setup setup = set_up(files, e, faults);
  std::set<std::string> folders = files.folders;
  std::map<std::string, std::string> links = files.links;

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
    // Only whole characters are stored, none of them a control character.
    const char* name = r.singers[s].name;
    const char* id = r.singers[s].id;
    require(gb18030_is_plain_text(name, std::strlen(name)), "name plain text");
    require(gb18030_is_plain_text(id, std::strlen(id)), "id plain text");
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

  // A save leaves either the whole new file or the file as it was, and no
  // temporary file. No link, folder or stale file in its way is touched.
  for (const auto& [path, bytes] : files.files) {
    if (path == setup.stale) {
      require(bytes == "stale", "a stale file is left as it was");
      continue;
    }
    // The file that a save replaced may be left too, kept as its .bak.
    require(path == setup.saved_at || path == std::string(setup.saved_at) + ".bak",
            "only the edition's file and its .bak are left");
    if (e.save == save_kind::roster_file) {
      require(bytes.size() % 36 == 0, "whole records");
    }
  }
  require(files.folders == folders && files.links == links, "links and folders kept");
}
