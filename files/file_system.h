// The program's edge to the file system: all file writing goes through
// here, one small step at a time, so a test can make any step fail, record
// their order, or crash between them.
#ifndef FILES_FILE_SYSTEM_H
#define FILES_FILE_SYSTEM_H

#include <cstddef>
#include <cstdint>

constexpr std::size_t file_path_capacity = 4096;
// The longest name of a file within its folder that every file system the
// programs save on takes (NAME_MAX on Linux; 255 UTF-16 units on Windows,
// which GBK's bytes are at least as many as).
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
  in_the_way,  // not a file or link, or one the folder keeps from being moved
  failed,
};

// Who may read a new file until its permissions are set.
enum class new_file_access {
  usual,  // as any file the process creates
  owner,  // the owner alone
};

class file_system {
 public:
  // Looks at `path`, following symbolic links, and fills `t`. False if it
  // cannot be looked at: a folder on the way missing or closed, links that
  // loop, a path too long, a link that another user put in a folder open
  // to all (where the platform has such folders). Every later step, until
  // forget_target, names a file in the folder of `t.path`: where the
  // platform can, the file system holds that folder from here on and
  // takes each step in it, never walking the way to it again.
  virtual bool look(const char* path, target& t) = 0;
  // Lets go of the folder that look holds, once the save is over.
  virtual void forget_target() {}
  // A number that differs between processes saving at the same moment,
  // to make temporary names from.
  virtual std::uint64_t name_seed() = 0;
  // Holds, until release_signals, the signals by which a terminal or
  // another program asks this one to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT; on
  // Windows a console's Ctrl+C, Ctrl+Break and closing): one that comes
  // meanwhile takes effect on release, so that a save ends done or
  // undone, never with its temporary file left. By default, nothing.
  virtual void hold_signals() {}
  virtual void release_signals() {}
  // Creates a file at `path` for writing, only if nothing is there yet
  // (not even a dangling link): `file` is its handle once opened.
  virtual open_result create_new(const char* path, new_file_access access, int& file) = 0;
  // Creates, as create_new does, the file that is to replace `t`: until
  // carry_access gives it `t`'s permissions, owner and group, it lets no
  // one but its owner (the process, which writes it) do what `t`'s
  // permission bits would not let them. By default, for its owner alone.
  virtual open_result create_replacing(const char* path, const target& t, int& file) {
    (void)t;
    return create_new(path, new_file_access::owner, file);
  }
  // Opens the existing plain file at `path` for writing, emptied, once the
  // file system has room for `size` bytes in it: `no_room`, with the file
  // as it was, if not. Waits for another save writing it in place as
  // open_to_read does.
  virtual open_result open_existing(const char* path, std::size_t size, int& file) = 0;
  // Gives the file at `existing` the further name `path` (a hard link),
  // only if nothing is there yet: `not_allowed` where the file system or
  // the folder gives it no further name (FAT, another user's file).
  virtual open_result link_new(const char* existing, const char* path) = 0;
  // Opens the plain file at `path` for reading, once no save writes it in
  // place: waits a bounded time for one (`busy` if it never ends), which a
  // signal asking the program to end gives up (`interrupted`).
  virtual open_result open_to_read(const char* path, int& file) = 0;
  // Writes every byte of the open file `from` into the open file `file`;
  // false if they could not all be read and written.
  virtual bool copy(int from, int file) = 0;
  // Moves the plain file or symbolic link at `from` to the new name `to`
  // in one step, only if nothing is at `to` yet; anything else at `from`
  // (a folder, a pipe), or a file the folder keeps from being moved
  // (another user's, in a sticky folder), is `in_the_way`.
  virtual aside_result move_aside(const char* from, const char* to) = 0;
  // Writes all `size` bytes; false if they could not all be written.
  virtual bool write(int file, const char* data, std::size_t size) = 0;
  // Gives the file `t`'s permission bits, and its owner and group as far
  // as the process may set them; false if the permissions could not be set.
  virtual bool carry_access(int file, const target& t) = 0;
  // Returns once what was written is on stable storage; false if it is not.
  virtual bool sync(int file) = 0;
  // Closes the file; false if what was written may not all be in it.
  virtual bool close(int file) = 0;
  // Moves the file `from` onto the path `to` in one step, replacing any
  // file there. Where both are names of one file already, the move may do
  // nothing and leave `from` (POSIX's rename does): a caller to whom that
  // can happen removes `from` after.
  virtual replace_result replace(const char* from, const char* to) = 0;
  // Returns once the folder that holds `path` has its entries (a replace
  // done in it) on stable storage.
  virtual bool sync_folder(const char* path) = 0;
  // Removes the file, if it is there.
  virtual void remove(const char* path) = 0;

 protected:
  ~file_system() = default;
};

// The signals held while one lives (file_system::hold_signals).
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
