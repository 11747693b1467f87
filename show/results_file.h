// A file of singer_show's results in a format of its own (the .xlsx
// spreadsheet), saved with the same promises as a roster save. This file
// holds what each format's saver answers, and the saver that singer_show
// calls. A new format needs only one more saver beside xlsx_save.h.
#ifndef SHOW_RESULTS_FILE_H
#define SHOW_RESULTS_FILE_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "contest/roster.h"

enum class results_file_result {
  saved,
  // Saved, but the file it replaced was not kept as its .bak, for the
  // reason named (as in replace_file's results).
  saved_previous_in_the_way,
  saved_previous_busy,
  saved_previous_name_too_long,
  saved_previous_not_made,
  no_temporary_folder,  // no private folder could be made; nothing written
  not_converted,        // a name or id holds a character with no Unicode here
  not_made,             // the file was not made, or it does not read back whole
  cannot_open,          // as in replace_file's results: the target is unchanged
  busy,
  write_failed,
  in_place_failed,  // written in place; the target is empty or partial (the last one)
};

// The largest results file that is read back before it is put in place.
// This is far more than any roster needs.
constexpr std::size_t results_file_limit = 4 * 1024 * 1024;

// What singer_show calls to save a results file in its format. It is an
// interface so that singer_show's test can stand in for it.
class results_file_saver {
 public:
  // Saves `singers`, the roster read from the file named `roster_name`
  // (GB18030, as printed), at `path`.
  virtual results_file_result save(const std::vector<singer>& singers,
                                   std::string_view roster_name, const char* path) = 0;

 protected:
  ~results_file_saver() = default;
};

#endif  // SHOW_RESULTS_FILE_H
