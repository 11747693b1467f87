// Walks the way to the file a save goes to, once and one name at a time, on
// POSIX systems. The program itself judges and follows each symbolic link
// on the way, and the walk ends holding the folder that has the file's name
// in it. Every later step of the save is taken in that folder, so no name
// on the way is looked up again, and no link that another user plants after
// the walk can steer the save elsewhere.
#ifndef FILES_POSIX_WALK_H
#define FILES_POSIX_WALK_H

#include <sys/stat.h>

#include "files/file_system.h"

// The most links in a row that a walk follows: as many as the kernel
// itself follows.
constexpr int most_links = 40;

// Where a walk ended.
struct walk_end {
  // An open descriptor on the folder that holds the last name (O_PATH
  // where the platform has it). The caller closes it.
  int folder = -1;
  // The path as walked, with each link replaced by what it names. The
  // folder's part ends at its last '/', and the last name follows it.
  char path[file_path_capacity] = {};
  // Where the last name starts in `path`.
  std::size_t name_at = 0;
  // Whether something is at the last name, and its status if so.
  bool exists = false;
  struct stat status{};
};

// Walks `path`. Returns false, holding nothing, if it cannot be walked: a
// folder on the way is missing or not a folder, a link may not be followed
// (see follows_link), links loop or are too many, or a name or the path is
// too long. A path that ends in '/' names a folder. A link at the last name
// is followed to the end of its chain; where the chain names nothing, the
// walk ends at the folder where the file would be.
bool walk(const char* path, walk_end& end);

// Whether a save may follow a link owned by `link_owner` that lies in a
// folder whose status is `folder`. In a folder that is sticky and writable
// by all (/tmp, a shared drop folder), anyone may plant a link under the
// name a save goes to, or under the name of a folder on its way, to steer
// the bytes onto a file of the saving user's, or to make a file where the
// link points. So in such a folder a link is followed only if it is the
// process's own or the folder owner's, which is the rule that Linux keeps
// with fs.protected_symlinks. The save follows links itself, so it keeps
// the rule whatever the system's setting is.
bool follows_link(const struct stat& folder, uid_t link_owner);

#endif  // FILES_POSIX_WALK_H
