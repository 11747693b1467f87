#include "fuzz/session_faults_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "characters/utf8_text.h"
#include "contest/scoring.h"
#include "dialogue/command_loop.h"
#include "fuzz/require.h"
#include "rosterfiles/roster_reader.h"
#include "terminal/output.h"
#include "tests/fakes.h"
#include "tests/forwarding_file_system.h"
#include "texts/texts.h"

namespace {

// Takes every write before write number `fail_from` (counting from 1), and
// fails that one and every later one. A `fail_from` of 0 fails none.
class failing_sink final : public byte_sink {
 public:
  bool write(const char* data, std::size_t size) override {
    ++writes;
    if (fail_from != 0 && writes >= fail_from) {
      ++failed_writes;
      return false;
    }
    bytes.append(data, size);
    return true;
  }
  int fail_from = 0;
  int writes = 0;
  int failed_writes = 0;
  std::string bytes;
};

// What stands in the saves' way, from save number `fault_from` on
// (counting from 1).
enum class fault {
  none,
  write_part,   // a write stores `prefix` bytes, then fails
  create,       // creating or opening fails
  in_place,     // the folder takes no new file, so the save writes in place
  replace,      // the move onto the file fails
  close,        // closing a file fails
  sync,         // flushing a file fails
  sync_folder,  // flushing the folder fails
};

// What else stands in the same saves' way: a save in place whose opening
// or closing fails, or every temporary name being taken.
enum class also_fault {
  none,
  open_in_place,
  close_in_place,
  names_taken,
};

// The file system in memory, which watches every save. Each save that
// completes is read back and compared with the roster at that moment. When
// a save fails without having written in place, the file must be as it was.
class watched_files final : public forwarding_file_system {
 public:
  watched_files(const edition& e, const roster& r)
      : forwarding_file_system(files), e_(e), r_(r) {}

  bool look(const char* path, target& t) override {
    end_save();
    ++saves;
    bool on = saves >= fault_from && kind != fault::none;
    files.fail_create = on && kind == fault::create;
    files.folder_takes_no_new_files = on && kind == fault::in_place;
    files.fail_replace = on && kind == fault::replace;
    files.fail_close = on && kind == fault::close;
    files.fail_sync = on && kind == fault::sync;
    files.fail_sync_folder = on && kind == fault::sync_folder;
    files.folder_takes_no_new_files =
        files.folder_takes_no_new_files ||
        (on && (also == also_fault::open_in_place || also == also_fault::close_in_place));
    files.fail_close = files.fail_close || (on && also == also_fault::close_in_place);
    open_fails_ = on && also == also_fault::open_in_place;
    names_taken_ = on && also == also_fault::names_taken;
    write_fails_ = on && kind == fault::write_part;
    in_place_ = completed_ = false;
    writes_ok_ = true;
    bool looked = files.look(path, t);
    target_ = looked ? t.path : path;
    auto was = files.files.find(target_);
    had_file_ = was != files.files.end();
    before_ = had_file_ ? was->second : "";
    return looked;
  }
  open_result create_new(const char* path, new_file_access access, int& file) override {
    std::string_view name(path);
    if (names_taken_ && name.size() > 4 && name.substr(name.size() - 4) == ".tmp") {
      return open_result::name_taken;
    }
    return files.create_new(path, access, file);
  }
  // A file made to replace another is created through create_new, as
  // file_system does by default, so that its temporary names can be found
  // taken too.
  open_result create_replacing(const char* path, const target&, int& file) override {
    return create_new(path, new_file_access::owner, file);
  }
  open_result open_existing(const char* path, std::size_t size, int& file) override {
    if (open_fails_) return open_result::failed;
    open_result opened = files.open_existing(path, size, file);
    in_place_ = in_place_ || opened == open_result::opened;
    return opened;
  }
  bool write(int file, const char* data, std::size_t size) override {
    bool written = write_fails_ ? (files.write(file, data, prefix < size ? prefix : size), false)
                                : files.write(file, data, size);
    writes_ok_ = writes_ok_ && written;
    return written;
  }
  bool sync(int file) override {
    bool synced = files.sync(file);
    writes_ok_ = writes_ok_ && synced;
    return synced;
  }
  bool close(int file) override {
    bool closed = files.close(file);
    if (in_place_ && closed && writes_ok_) complete();
    return closed;
  }
  bool sync_folder(const char* path) override {
    bool synced = files.sync_folder(path);
    if (synced && target_ == path) complete();
    return synced;
  }

  // Checks the save just made. It runs when the next save starts, and once
  // more for the last save when the session is over.
  void end_save() {
    if (saves == 0 || completed_ || in_place_) return;
    // A failed folder flush after the move leaves the new roster there.
    if (files.fail_sync_folder && files.files.count(target_)) return;
    require(files.files.count(target_) == (had_file_ ? 1u : 0u) &&
                (!had_file_ || files.files[target_] == before_),
            "a failed save leaves the roster as it was, byte for byte");
  }

  memory_file_system files;
  fault kind = fault::none;
  also_fault also = also_fault::none;
  int fault_from = 1;
  std::size_t prefix = 0;
  int saves = 0;
  int completed = 0;

 private:
  // Checks that the file just saved, read back, is the roster as it is now.
  void complete() {
    completed_ = true;
    ++completed;
    int extent = roster_extent(e_, r_);
    roster_reading reading = read_roster(files.files[target_], native_utf8_converter());
    require(reading.fault == roster_fault::none, "a saved roster reads back");
    // (An empty file is an empty roster in either format.)
    require(extent == 0 ||
                reading.format == (e_.save == save_kind::roster_file ? roster_format::binary_file
                                                                     : roster_format::text_report),
            "a saved roster reads back in its edition's format");
    require(reading.singers.size() == static_cast<std::size_t>(extent),
            "a saved roster holds every singer");
    for (int slot = 1; slot <= extent; ++slot) {
      const singer& saved = reading.singers[static_cast<std::size_t>(slot - 1)];
      const singer& held = r_.singers[slot];
      require(saved.rank == held.rank &&
                  field_text(saved.name, name_width) == field_text(held.name, name_width) &&
                  field_text(saved.id, id_width) == field_text(held.id, id_width),
              "a saved singer reads back as the roster holds them");
    }
  }

  const edition& e_;
  const roster& r_;
  std::string target_;
  std::string before_;
  bool had_file_ = false;
  bool in_place_ = false;
  bool open_fails_ = false;
  bool names_taken_ = false;
  bool completed_ = false;
  bool writes_ok_ = true;
  bool write_fails_ = false;
};

// Hands out the typed bytes, at most `chunk` per read. When each read is
// one byte, it looks at the roster at every read, and so whenever a new
// field begins. If the number of singers before the appended batch has
// changed since the last read, it checks that the batch moved whole.
class watching_source final : public byte_source {
 public:
  watching_source(std::string bytes, std::size_t chunk, const roster& r)
      : source_(std::move(bytes), chunk), r_(r), one_byte_(chunk == 1) {}

  std::size_t read(char* buffer, std::size_t capacity) override {
    if (one_byte_) {
      if (had_last_ && last_.m == r_.m && last_.n != r_.n && r_.m > 0) {
        for (int i = 1; i <= r_.m; ++i) {
          int was = last_.n + i, now = r_.n + i;
          require(std::memcmp(&last_.singers[was], &r_.singers[now], sizeof(singer)) == 0 &&
                      std::memcmp(last_.scores[was], r_.scores[now], sizeof r_.scores[now]) == 0 &&
                      last_.total[was] == r_.total[now] && last_.highest[was] == r_.highest[now] &&
                      last_.lowest[was] == r_.lowest[now] &&
                      std::memcmp(&last_.average[was], &r_.average[now], sizeof(float)) == 0,
                  "the appended batch moves whole");
        }
      }
      last_ = r_;
      had_last_ = true;
    }
    return source_.read(buffer, capacity);
  }

 private:
  memory_source source_;
  const roster& r_;
  bool one_byte_;
  roster last_{};
  bool had_last_ = false;
};

// A roster of two singers, already saved in the edition's file.
std::string saved_before(const edition& e) {
  if (e.save == save_kind::roster_report) {
    return "\xd0\xd5\xc3\xfb:Alice \xb1\xe0\xba\xc5:001 \xc3\xfb\xb4\xce:1\r\n"
           "\xd0\xd5\xc3\xfb:\xd5\xc5\xc8\xfd \xb1\xe0\xba\xc5:002 \xc3\xfb\xb4\xce:2\r\n";
  }
  singer two[2] = {{1, "Alice", "001"}, {2, "\xd5\xc5\xc8\xfd", "002"}};
  return std::string(reinterpret_cast<const char*>(two), sizeof two);
}

struct outcome {
  int status = 0;
  std::string printed;
  int failed_writes = 0;
  int saves = 0;
  int completed = 0;
  std::map<std::string, std::string> files;
};

std::size_t count_of(const std::string& in, const char* text) {
  std::size_t found = 0;
  for (std::size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + 1)) {
    ++found;
  }
  return found;
}

outcome run(const edition& e, const unsigned char* setup, const std::string& typed,
            std::size_t chunk, roster& r) {
  outcome o;
  failing_sink sink;
  sink.fail_from = setup[1] & 0x80 ? 1 + (setup[1] & 0x3f) : 0;
  watched_files files(e, r);
  files.kind = static_cast<fault>(setup[2] % 8);
  files.also = static_cast<also_fault>(setup[0] / 3 % 4);
  files.fault_from = 1 + (setup[2] >> 4) % 4;
  files.prefix = setup[3];
  if (setup[2] & 8) files.files.files[e.save_path] = saved_before(e);
  watching_source source(typed, chunk, r);
  o.status = command_loop(e, r, source, sink, files);
  files.end_save();
  o.printed = sink.bytes;
  o.failed_writes = sink.failed_writes;
  o.saves = files.saves;
  o.completed = files.completed;
  o.files = files.files.files;

  require(o.status == (sink.failed_writes > 0 ? 1 : 0), "status 1 exactly when output failed");
  require(sink.failed_writes <= 1, "nothing more is written once a write fails");
  if (sink.failed_writes == 0) {
    require(count_of(o.printed, text::saved) == static_cast<std::size_t>(o.completed),
            "the program says saved exactly when a save completed");
  }
  return o;
}

// Checks that each singer's place is one more than the number of singers
// with a higher average, counted pair by pair.
void check_places(const edition& e, const roster& held) {
  roster r = held;
  int extent = roster_extent(e, r);
  assign_ranks(r, extent);
  for (int s = 1; s <= extent; ++s) {
    int higher = 0;
    for (int t = 1; t <= extent; ++t) {
      if (r.average[t] > r.average[s]) ++higher;
    }
    require(r.singers[s].rank == 1 + higher, "a place is one more than the higher averages");
  }
}

}  // namespace

void check_session_faults(const unsigned char* data, std::size_t size) {
  constexpr std::size_t setup_size = 6;
  unsigned char setup[setup_size] = {};
  std::memcpy(setup, data, size < setup_size ? size : setup_size);
  std::string typed(reinterpret_cast<const char*>(data) + (size < setup_size ? size : setup_size),
                    size < setup_size ? 0 : size - setup_size);
  static const edition basic = basic_edition("singer.dat");
  const edition& e = setup[0] % 3 == 0 ? basic : setup[0] % 3 == 1 ? dat_edition : txt_edition;
  std::size_t chunk = (setup[4] & 3) == 0 ? 1 : 1 + (setup[4] >> 2) % 64;

  roster whole{};
  outcome one_read = run(e, setup, typed, 1 << 20, whole);
#ifdef SINGER_OUTPUT_CAPACITY_SETTABLE
  std::size_t usual = output::capacity_of_new;
  output::capacity_of_new = 72 + setup[5];
#endif
  roster pieces{};
  outcome in_pieces = run(e, setup, typed, chunk, pieces);
#ifdef SINGER_OUTPUT_CAPACITY_SETTABLE
  output::capacity_of_new = usual;
#endif

  // When the output never failed, neither how the input is split nor how
  // big the buffer is changes anything.
  if (one_read.failed_writes == 0 && in_pieces.failed_writes == 0) {
    require(one_read.status == in_pieces.status, "the same status however the input comes");
    require(one_read.printed == in_pieces.printed, "the same output however the input comes");
    require(std::memcmp(&whole, &pieces, sizeof whole) == 0,
            "the same roster however the input comes");
    require(one_read.files == in_pieces.files, "the same files however the input comes");
  }
  check_places(e, whole);
}
