// Checks a whole spreadsheet file before it is put in place. libxlsxwriter
// writes each part of a workbook to a temporary file and copies it into the
// archive without checking its own writes. When the temporary folder is
// full, or a write goes past the shell's file size limit, a part is cut
// short, and the archive holds the short part under a size and CRC that
// match it. So the archive is read back by minizip, which checks every
// member's headers and CRC, and each XML member is parsed by expat, which
// finds a part that was cut short (its root element is never closed) or is
// otherwise ill-formed.
#ifndef SHOW_WORKBOOK_CHECK_H
#define SHOW_WORKBOOK_CHECK_H

#include <cstdint>
#include <string_view>

// The most that a workbook's members may unpack to, all together. This is
// far more than any roster needs, and it bounds the work of reading one
// back.
constexpr std::uint64_t unpacked_limit = std::uint64_t{64} << 20;

// Whether `archive` is a zip archive with at least one member, where each
// member unpacks whole to the size and CRC that its headers give, within
// unpacked_limit, and each member named *.xml or *.rels is well-formed XML.
bool workbook_whole(std::string_view archive);

#endif  // SHOW_WORKBOOK_CHECK_H
