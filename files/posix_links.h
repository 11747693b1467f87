// Symbolic links followed as a save follows them on POSIX systems: one at
// a time, by the program itself, so that it keeps the rule that protects
// folders shared by all from links another user plants there.
#ifndef FILES_POSIX_LINKS_H
#define FILES_POSIX_LINKS_H

#include <sys/stat.h>

// As many links in a row as the kernel itself follows.
constexpr int most_links = 40;

// Puts the folder that holds `path` into `out`: "." for a bare name.
bool folder_of(const char* path, char* out);

// Whether a save may follow the link `link` found at `path`. In a folder
// that is sticky and writable by all (/tmp, a shared drop folder) anyone
// may plant a link under the name a save goes to, or under a folder on
// its way, to steer the bytes onto a file of the saving user's, or to make
// one where the link points; so there a link is followed only if it is the
// process's own or the folder owner's, the rule Linux keeps with
// fs.protected_symlinks. The save follows links itself, so it keeps the
// rule whatever the system's setting.
bool may_follow(const char* path, const struct stat& link);

// Puts where the link at `link_path` points, `link`, into `out`: a relative
// link is taken from the link's own folder. `out` may be `link_path`.
bool link_destination(const char* link_path, const char* link, char* out);

// Replaces each symbolic link among the folders on `path`'s way (every
// name but the last) by what it names, in place, so that the path leads
// through plain folders alone; each link only where may_follow lets it be
// followed. `links` counts the links followed. False if one may not be,
// one cannot be read, they are too many, or the path grows too long.
bool follow_folder_links(char* path, int& links);

#endif  // FILES_POSIX_LINKS_H
