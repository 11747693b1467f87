// Puts singer_show's spreadsheet file where the operator named it, with
// the same promises as a roster save. The library writes the workbook in a
// private folder (private_folder.h). The workbook is read back and checked
// whole (workbook_check.h), and then put in place by replace_file: a new
// file is written beside the target, flushed and moved onto it, and the
// file it replaces is kept as "<file>.bak". A link that another user
// planted in a shared folder is refused. So no crash or failure leaves a
// partial file at the path named, and nothing is written where such a link
// points.
#ifndef SHOW_XLSX_SAVE_H
#define SHOW_XLSX_SAVE_H

#include <string_view>
#include <vector>

#include "contest/roster.h"
#include "files/file_system.h"
#include "show/results_file.h"

// Writes `singers`, the roster read from the file named `roster_name`
// (GB18030, as printed; it titles the pages), as an .xlsx file at `path`
// through `files`.
results_file_result save_roster_xlsx(const std::vector<singer>& singers, std::string_view roster_name,
                             const char* path, file_system& files);

// The saver that runs save_roster_xlsx on the native file system.
results_file_saver& native_xlsx_saver();

#endif  // SHOW_XLSX_SAVE_H
