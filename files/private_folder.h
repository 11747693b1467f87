// A folder of the process's own inside the system's folder for temporary
// files ($TMPDIR or /tmp; on Windows, the user's TEMP). It is made afresh
// and open to its owner alone, and it holds the files that a library writes
// by name before they are put in place, so no file or link of anyone else's
// can be in it. It is removed, with everything in it, when it is
// destroyed.
#ifndef FILES_PRIVATE_FOLDER_H
#define FILES_PRIVATE_FOLDER_H

#include <string>

class private_folder {
 public:
  private_folder();  // made() says whether it could be made
  ~private_folder();
  private_folder(const private_folder&) = delete;
  private_folder& operator=(const private_folder&) = delete;

  bool made() const { return !path_.empty(); }
  // Its path, in the form the platform's narrow file functions (fopen)
  // take: the bytes as they are on POSIX, the ANSI code page on Windows.
  // Empty if the folder was not made.
  const std::string& path() const { return path_; }
  // The path of `name` inside it.
  std::string operator/(const char* name) const;

 private:
  std::string path_;
};

#endif  // FILES_PRIVATE_FOLDER_H
