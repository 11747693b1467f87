// singer_show's spreadsheet file put where the operator named it, with the
// promises of a roster save: the workbook is written by the library in a
// private folder (private_folder.h), read back and checked whole
// (workbook_check.h), and put in place by replace_file (a new file beside
// the target, flushed, moved onto it, the file it replaces kept as
// "<file>.bak"; a link another user planted in a shared folder refused),
// so that no crash or failure leaves a partial file at the path named,
// nor writes where such a link points.
#ifndef SHOW_XLSX_SAVE_H
#define SHOW_XLSX_SAVE_H

#include <string_view>
#include <vector>

#include "contest/roster.h"
#include "files/file_system.h"

enum class xlsx_result {
  saved,
  // Saved, but the file it replaced not kept as its .bak, for the reason
  // named (as replace_file's results).
  saved_previous_in_the_way,
  saved_previous_busy,
  saved_previous_name_too_long,
  saved_previous_not_made,
  no_temporary_folder,  // no private folder could be made; nothing written
  not_converted,        // a name or id holds a character with no Unicode here
  not_made,             // the library did not write the workbook, or it does not read back whole
  cannot_open,          // as replace_file's results: the target as it was
  busy,
  write_failed,
  in_place_failed,  // written in place, the target is empty or partial (the last)
};

// The largest workbook read back: far more than any roster's.
constexpr std::size_t workbook_limit = 4 * 1024 * 1024;

// Writes `singers`, the roster read from the file named `roster_name`
// (GB18030, as printed; its pages' title), as an .xlsx file at `path`
// through `files`.
xlsx_result save_roster_xlsx(const std::vector<singer>& singers, std::string_view roster_name,
                             const char* path, file_system& files);

// What singer_show calls to save one, so that its test can stand in for it.
class xlsx_saver {
 public:
  virtual xlsx_result save(const std::vector<singer>& singers, std::string_view roster_name,
                           const char* path) = 0;

 protected:
  ~xlsx_saver() = default;
};

// save_roster_xlsx on the native file system.
xlsx_saver& native_xlsx_saver();

#endif  // SHOW_XLSX_SAVE_H
