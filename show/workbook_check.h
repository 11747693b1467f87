// A spreadsheet file checked whole before it is put in place. libxlsxwriter
// writes each part of a workbook to a temporary file and copies it into the
// archive without looking at its own writes: where the temporary folder is
// full, or a write passes the shell's file size limit, a part is cut short
// and the archive holds the short part under a size and CRC that match it.
// So the archive is read back by minizip, which checks every member's
// headers and CRC, and each XML member is parsed by expat, which finds a
// part cut short (its root element never closed) or otherwise ill-formed.
#ifndef SHOW_WORKBOOK_CHECK_H
#define SHOW_WORKBOOK_CHECK_H

#include <cstdint>
#include <string_view>

// The most that a workbook's members may unpack to, together: far more
// than any roster's, and a bound on the work of reading one back.
constexpr std::uint64_t unpacked_limit = std::uint64_t{64} << 20;

// Whether `archive` is a zip archive with at least one member, each of
// which unpacks whole to the size and CRC its headers give, within
// unpacked_limit; and each member named *.xml or *.rels is well-formed XML.
bool workbook_whole(std::string_view archive);

#endif  // SHOW_WORKBOOK_CHECK_H
