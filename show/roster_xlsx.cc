/*
 * Converts every text to UTF-8 before the workbook is opened, so a text that cannot be converted
 * leaves no file begun. Then it fills one worksheet, sets the column widths and closes the
 * workbook, which is when the file is written. An error in a cell or a width is remembered rather
 * than returned at once, and the result is a success only if both the filling and the closing went
 * well.
 */
#include "show/roster_xlsx.h"

#include <xlsxwriter.h>

#include <vector>

#include "characters/utf8_text.h"
#include "texts/texts.h"

namespace {

// The workbook open until it is written, then freed: workbook_close does
// both, once, and says whether the file was written.
class workbook {
 public:
  workbook(const std::string& path, const std::string& temporary_folder)
      : temporary_folder_(temporary_folder) {
    lxw_workbook_options options{};
    // The option takes a pointer, so the folder's name is kept in a member that outlives the open
    // workbook.
    options.tmpdir = temporary_folder_.data();
    book_ = workbook_new_opt(path.c_str(), &options);
  }
  ~workbook() {
    // Reached with a workbook still open on an early return, as when no worksheet could be added.
    if (book_ != nullptr) workbook_close(book_);
  }
  workbook(const workbook&) = delete;
  workbook& operator=(const workbook&) = delete;

  lxw_workbook* get() const { return book_; }
  bool close() {
    lxw_error closed = workbook_close(book_);
    // Cleared so that the destructor does not close and free it a second time.
    book_ = nullptr;
    return closed == LXW_NO_ERROR;
  }

 private:
  std::string temporary_folder_;
  lxw_workbook* book_ = nullptr;
};

}  // namespace

workbook_result write_workbook(const roster_sheet& sheet, const std::string& path,
                               const std::string& temporary_folder) {
  // Every text in UTF-8 first, as the library takes them.
  std::vector<std::vector<std::string>> texts;
  for (const auto& row : sheet.rows) {
    texts.emplace_back();
    for (const sheet_cell& cell : row) {
      if (!utf8_from_gb18030(cell.text, texts.back().emplace_back())) {
        return workbook_result::not_converted;
      }
    }
  }
  std::string sheet_name;
  if (!utf8_from_gb18030(text::show_sheet_name, sheet_name)) return workbook_result::not_converted;

  workbook book(path, temporary_folder);
  if (book.get() == nullptr) return workbook_result::failed;
  lxw_worksheet* worksheet = workbook_add_worksheet(book.get(), sheet_name.c_str());
  if (worksheet == nullptr) return workbook_result::failed;
  bool written = true;
  for (std::size_t row = 0; row < sheet.rows.size(); ++row) {
    for (std::size_t column = 0; column < sheet.rows[row].size(); ++column) {
      const sheet_cell& cell = sheet.rows[row][column];
      auto r = static_cast<lxw_row_t>(row);
      auto c = static_cast<lxw_col_t>(column);
      const char* text = texts[row][column].c_str();
      // A text such as =1+1 is written as a string, so it stays text and is not a formula.
      lxw_error error = cell.is_number
                            ? worksheet_write_number(worksheet, r, c, cell.number, nullptr)
                            : worksheet_write_string(worksheet, r, c, text, nullptr);
      written = written && error == LXW_NO_ERROR;
    }
  }
  for (std::size_t column = 0; column < sheet.widths.size(); ++column) {
    auto c = static_cast<lxw_col_t>(column);
    auto width = static_cast<double>(sheet.widths[column]);
    written = written && worksheet_set_column(worksheet, c, c, width, nullptr) == LXW_NO_ERROR;
  }
  worksheet_freeze_panes(worksheet, 1, 0);
  bool closed = book.close();
  return written && closed ? workbook_result::written : workbook_result::failed;
}
