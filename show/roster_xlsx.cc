#include "show/roster_xlsx.h"

#include <xlsxwriter.h>

#include <cstdint>
#include <vector>

#include "characters/utf8_text.h"
#include "show/page_header.h"
#include "texts/texts.h"

namespace {

// Keeps the workbook open until it is written, and then frees it.
// workbook_close does both, once, and says whether the file was written.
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

// The paper the pages are set for: A4 (this is the format's number for it).
constexpr std::uint8_t a4_paper = 9;

// Every cell has a thin border, the header row is bold, and the places are
// centred under their header, numbers and 未排名 alike.
struct cell_formats {
  lxw_format* of[2][2] = {};  // [in the header row][in the place column]

  explicit cell_formats(lxw_workbook* book) {
    for (int header = 0; header < 2; ++header) {
      for (int place = 0; place < 2; ++place) {
        lxw_format* format = workbook_add_format(book);
        if (format == nullptr) continue;
        format_set_border(format, LXW_BORDER_THIN);
        if (header != 0) format_set_bold(format);
        if (place != 0) format_set_align(format, LXW_ALIGN_CENTER);
        of[header][place] = format;
      }
    }
  }
  bool made() const { return of[0][0] && of[0][1] && of[1][0] && of[1][1]; }
  lxw_format* at(std::size_t row, std::size_t column) const {
    return of[row == 0 ? 1 : 0][column == 0 ? 1 : 0];
  }
};

// Sets up the pages as printed: A4 portrait, one page wide and as many
// pages long as the table takes, with the header row at the top of each.
// The printed area is the table, centred across the page. The page header
// and footer are as given (UTF-8, in the codes of page_header.h).
bool set_up_pages(lxw_worksheet* worksheet, const roster_sheet& sheet, const std::string& header,
                  const std::string& footer) {
  auto last_row = static_cast<lxw_row_t>(sheet.rows.size() - 1);
  auto last_column = static_cast<lxw_col_t>(sheet.rows.front().size() - 1);
  worksheet_set_paper(worksheet, a4_paper);
  worksheet_set_portrait(worksheet);
  worksheet_fit_to_pages(worksheet, 1, 0);
  worksheet_center_horizontally(worksheet);
  return worksheet_repeat_rows(worksheet, 0, 0) == LXW_NO_ERROR &&
         worksheet_print_area(worksheet, 0, 0, last_row, last_column) == LXW_NO_ERROR &&
         worksheet_set_header(worksheet, header.c_str()) == LXW_NO_ERROR &&
         worksheet_set_footer(worksheet, footer.c_str()) == LXW_NO_ERROR;
}

}  // namespace

workbook_result write_workbook(const roster_sheet& sheet, std::string_view roster_name,
                               const std::string& path, const std::string& temporary_folder) {
  // Convert every text to UTF-8 first, since the library takes UTF-8.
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
  std::string name;
  if (!utf8_from_gb18030(roster_name, name)) name.clear();

  workbook book(path, temporary_folder);
  if (book.get() == nullptr) return workbook_result::failed;
  lxw_worksheet* worksheet = workbook_add_worksheet(book.get(), sheet_name.c_str());
  if (worksheet == nullptr) return workbook_result::failed;
  cell_formats formats(book.get());
  if (!formats.made()) return workbook_result::failed;
  bool written = true;
  for (std::size_t row = 0; row < sheet.rows.size(); ++row) {
    for (std::size_t column = 0; column < sheet.rows[row].size(); ++column) {
      const sheet_cell& cell = sheet.rows[row][column];
      auto r = static_cast<lxw_row_t>(row);
      auto c = static_cast<lxw_col_t>(column);
      const char* text = texts[row][column].c_str();
      lxw_format* format = formats.at(row, column);
      lxw_error error = cell.is_number
                            ? worksheet_write_number(worksheet, r, c, cell.number, format)
                            : worksheet_write_string(worksheet, r, c, text, format);
      written = written && error == LXW_NO_ERROR;
    }
  }
  for (std::size_t column = 0; column < sheet.widths.size(); ++column) {
    auto c = static_cast<lxw_col_t>(column);
    auto width = static_cast<double>(sheet.widths[column]);
    written = written && worksheet_set_column(worksheet, c, c, width, nullptr) == LXW_NO_ERROR;
  }
  worksheet_freeze_panes(worksheet, 1, 0);
  written = written && set_up_pages(worksheet, sheet, page_header(name),
                                    std::string("&C") + utf8_text::show_page_numbers);
  bool closed = book.close();
  return written && closed ? workbook_result::written : workbook_result::failed;
}
