// The program's boundary with the file system. All file writing goes
// through here, one small step at a time, so that a test can make any step
// fail, record the order of the steps, or crash between them.
#ifndef FILES_FILE_SYSTEM_H
#define FILES_FILE_SYSTEM_H

#include <cstddef>
#include <cstdint>

constexpr std::size_t file_path_capacity = 4096;
// The longest file name (within its folder) that every file system the
// programs save on accepts: NAME_MAX on Linux, and 255 UTF-16 units on
// Windows, since a name in GBK has at least as many bytes as UTF-16 units.
constexpr std::size_t file_name_capacity = 255;

enum class target_kind {
  missing,  // nothing there yet: a save creates the file
  file,     // a plain file
  other,    // a folder, a device, a pipe: nothing a save may replace
};

// What a save is about to replace.
struct target {
  target_kind kind = target_kind::missing;
  // The path the save goes to: the path given or, when that is a symbolic
  // link, the file the link names (a chain of links followed to its end).
  char path[file_path_capacity] = {};
  bool writable = false;  // the process may open the file for writing
  // The file's permission bits, owner and group, where the platform has them.
  unsigned mode = 0;
  std::int64_t owner = -1;
  std::int64_t group = -1;
};

enum class open_result {
  opened,
  name_taken,   // something of any kind is at that name already
  not_allowed,  // the process may not create (or open) a file there
  no_room,      // the file system has no room for the bytes; nothing changed
  busy,         // another program kept its lock on the file too long; nothing changed
  interrupted,  // a signal asked the program to end while it waited; nothing changed
  failed,       // anything else: a missing folder, a full disk, ...
};

enum class replace_result {
  replaced,
  not_allowed,  // the folder keeps the file there from being replaced
  failed,       // anything else
};

enum class aside_result {
  moved,
  nothing_there,
  name_taken,  // something is at the new name already
  in_the_way,  // not a file or a link, or one that the folder keeps from being moved
  failed,
};

// Who may read a new file until its permissions are set.
enum class new_file_access {
  usual,  // as for any file the process creates
  owner,  // only the owner
};

class file_system {
 public:
  // Looks at `path`, following symbolic links, and fills in `t`. Returns
  // false if the path cannot be looked at: a folder on the way is missing
  // or closed, links loop, the path is too long, or a link was put by
  // another user in a folder open to all (where the platform has such
  // folders). Every later step, until forget_target, names a file in the
  // folder of `t.path`. Where the platform can, the file system holds that
  // folder from here on and takes each step in it, never walking the way to
  // it again.
  virtual bool look(const char* path, target& t) = 0;
  // Lets go of the folder that look holds, once the save is over.
  virtual void forget_target() {}
  // A number that differs between processes saving at the same moment,
  // to make temporary names from.
  virtual std::uint64_t name_seed() = 0;
  // Until release_signals, holds back the signals by which a terminal or
  // another program asks this one to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT;
  // on Windows, a console's Ctrl+C, Ctrl+Break and closing). A signal that
  // comes in the meantime takes effect on release, so a save ends either
  // done or undone, never with its temporary file left behind. By default
  // these do nothing.
  virtual void hold_signals() {}
  virtual void release_signals() {}
  // Creates a file at `path` for writing, but only if nothing is there yet
  // (not even a dangling link). Once it is opened, `file` is its handle.
  virtual open_result create_new(const char* path, new_file_access access, int& file) = 0;
  // Creates, as create_new does, the file that is to replace `t`. Until
  // carry_access gives it `t`'s permissions, owner and group, the new file
  // lets no one but its owner (the process, which writes it) do anything
  // that `t`'s permission bits would not let them do. By default it is
  // created for its owner alone.
  virtual open_result create_replacing(const char* path, const target& t, int& file) {
    (void)t;
    return create_new(path, new_file_access::owner, file);
  }
  // Opens the existing plain file at `path` for writing and empties it, but
  // only once the file system is known to have room for `size` bytes in it;
  // otherwise returns `no_room`, with the file as it was. Like
  // open_to_read, it waits for another save that is writing the file in
  // place.
  virtual open_result open_existing(const char* path, std::size_t size, int& file) = 0;
  // Gives the file at `existing` the further name `path` (a hard link), but
  // only if nothing is at `path` yet. Returns `not_allowed` where the file
  // system or the folder gives the file no further name (FAT, or another
  // user's file).
  virtual open_result link_new(const char* existing, const char* path) = 0;
  // Opens the plain file at `path` for reading, once no save is writing it
  // in place. It waits a bounded time for such a save (and returns `busy`
  // if the save never ends); a signal asking the program to end gives up
  // the wait (`interrupted`).
  virtual open_result open_to_read(const char* path, int& file) = 0;
  // Writes every byte of the open file `from` into the open file `file`.
  // Returns false if they could not all be read and written.
  virtual bool copy(int from, int file) = 0;
  // Moves the plain file or symbolic link at `from` to the new name `to` in
  // one step, but only if nothing is at `to` yet. Anything else at `from`
  // (a folder, a pipe), or a file that the folder keeps from being moved
  // (another user's, in a sticky folder), gives `in_the_way`.
  virtual aside_result move_aside(const char* from, const char* to) = 0;
  // Writes all `size` bytes; returns false if not all could be written.
  virtual bool write(int file, const char* data, std::size_t size) = 0;
  // Gives the file `t`'s permission bits, and its owner and group as far
  // as the process may set them. Returns false if the permissions could
  // not be set.
  virtual bool carry_access(int file, const target& t) = 0;
  // Flushes the file and returns once what was written is on stable
  // storage. Returns false if it is not.
  virtual bool sync(int file) = 0;
  // Closes the file. Returns false if the file may be missing some of what
  // was written.
  virtual bool close(int file) = 0;
  // Moves the file `from` onto the path `to` in one step, replacing any
  // file there. Where both are already names of the same file, the move may
  // do nothing and leave `from` in place (POSIX's rename does this); a
  // caller to whom that can happen removes `from` afterwards.
  virtual replace_result replace(const char* from, const char* to) = 0;
  // Returns once the folder that holds `path` has its entries (a replace
  // done in it) on stable storage.
  virtual bool sync_folder(const char* path) = 0;
  // Removes the file, if it is there.
  virtual void remove(const char* path) = 0;

 protected:
  ~file_system() = default;
};

// Holds the signals (file_system::hold_signals) for as long as it lives.
class held_signals {
 public:
  explicit held_signals(file_system& files) : files_(files) { files_.hold_signals(); }
  ~held_signals() { files_.release_signals(); }
  held_signals(const held_signals&) = delete;
  held_signals& operator=(const held_signals&) = delete;

 private:
  file_system& files_;
};

#endif  // FILES_FILE_SYSTEM_H
