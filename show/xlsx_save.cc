#include "show/xlsx_save.h"

#include <string>

#include "files/native_file_reader.h"
#include "files/native_file_system.h"
#include "files/private_folder.h"
#include "files/read_whole_file.h"
#include "files/replace_file.h"
#include "show/roster_sheet.h"
#include "show/roster_xlsx.h"
#include "show/workbook_check.h"

results_file_result save_roster_xlsx(const std::vector<singer>& singers, std::string_view roster_name,
                             const char* path, file_system& files) {
  // A Ctrl+C takes effect only once the private folder is gone again, so
  // it never leaves the folder behind with a workbook half written.
  held_signals held(files);
  std::string bytes;
  {
    private_folder folder;
    if (!folder.made()) return results_file_result::no_temporary_folder;
    std::string workbook_path = folder / "roster.xlsx";
    switch (write_workbook(sheet_of(singers), roster_name, workbook_path, folder.path())) {
      case workbook_result::written:
        break;
      case workbook_result::not_converted:
        return results_file_result::not_converted;
      case workbook_result::failed:
        return results_file_result::not_made;
    }
    if (read_whole_file(native_file_reader(), workbook_path.c_str(), results_file_limit, bytes) !=
        read_result::read) {
      return results_file_result::not_made;
    }
    // The library may have silently written a part cut short, so the
    // workbook is put in place only once it reads back whole.
    if (!workbook_whole(bytes)) return results_file_result::not_made;
  }  // the folder is removed here, with the workbook
  switch (replace_file(files, path, bytes.data(), bytes.size())) {
    case save_result::saved:
      return results_file_result::saved;
    case save_result::saved_previous_in_the_way:
      return results_file_result::saved_previous_in_the_way;
    case save_result::saved_previous_busy:
      return results_file_result::saved_previous_busy;
    case save_result::saved_previous_name_too_long:
      return results_file_result::saved_previous_name_too_long;
    case save_result::saved_previous_not_made:
      return results_file_result::saved_previous_not_made;
    case save_result::cannot_open:
      return results_file_result::cannot_open;
    case save_result::busy:
      return results_file_result::busy;
    case save_result::write_failed:
      return results_file_result::write_failed;
    case save_result::in_place_failed:
      return results_file_result::in_place_failed;
  }
  return results_file_result::write_failed;
}

namespace {

class native_saver final : public results_file_saver {
 public:
  results_file_result save(const std::vector<singer>& singers, std::string_view roster_name,
                   const char* path) override {
    return save_roster_xlsx(singers, roster_name, path, native_file_system());
  }
};

}  // namespace

results_file_saver& native_xlsx_saver() {
  static native_saver saver;
  return saver;
}
