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
#include "show/results_file.h"

// Writes `singers`, the roster read from the file named `roster_name`
// (GB18030, as printed; its pages' title), as an .xlsx file at `path`
// through `files`.
results_file_result save_roster_xlsx(const std::vector<singer>& singers, std::string_view roster_name,
                             const char* path, file_system& files);

// save_roster_xlsx on the native file system.
results_file_saver& native_xlsx_saver();

#endif  // SHOW_XLSX_SAVE_H
