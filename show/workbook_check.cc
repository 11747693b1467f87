#include "show/workbook_check.h"

#include <expat.h>
#include <unzip.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The archive in memory, read by minizip as it reads a file. So the bytes
// checked are the very bytes that are then put in place, whatever folder
// they were in. A read that comes up short is reported as a stream error:
// minizip treats a byte it could not read as a fault only where the stream
// says so, and would otherwise read a cut archive's missing last bytes as
// zeros.
struct memory_stream {
  std::string_view bytes;
  std::uint64_t position = 0;
  bool short_read = false;
};

voidpf ZCALLBACK open_stream(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK read_stream(voidpf, voidpf stream, void* buffer, uLong size) {
  auto& s = *static_cast<memory_stream*>(stream);
  std::uint64_t left = s.bytes.size() - s.position;
  uLong count = left < size ? static_cast<uLong>(left) : size;
  std::memcpy(buffer, s.bytes.data() + s.position, count);
  s.position += count;
  if (count < size) s.short_read = true;
  return count;
}

uLong ZCALLBACK write_stream(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK tell_stream(voidpf, voidpf stream) {
  return static_cast<memory_stream*>(stream)->position;
}

// A position outside the archive is refused, because a header pointing
// there is a fault of the archive.
long ZCALLBACK seek_stream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto& s = *static_cast<memory_stream*>(stream);
  std::uint64_t from = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
    from = s.position;
  } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
    from = s.bytes.size();
  } else if (origin != ZLIB_FILEFUNC_SEEK_SET) {
    return -1;
  }
  if (offset > s.bytes.size() - from) return -1;
  s.position = from + offset;
  return 0;
}

int ZCALLBACK close_stream(voidpf, voidpf) { return 0; }
int ZCALLBACK stream_error(voidpf, voidpf stream) {
  return static_cast<memory_stream*>(stream)->short_read ? 1 : 0;
}

class archive_reader {
 public:
  explicit archive_reader(std::string_view bytes) : stream_{bytes, 0, false} {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = open_stream;
    functions.zread_file = read_stream;
    functions.zwrite_file = write_stream;
    functions.ztell64_file = tell_stream;
    functions.zseek64_file = seek_stream;
    functions.zclose_file = close_stream;
    functions.zerror_file = stream_error;
    functions.opaque = &stream_;
    zip_ = unzOpen2_64("workbook", &functions);
  }
  ~archive_reader() {
    if (zip_ != nullptr) unzClose(zip_);
  }
  archive_reader(const archive_reader&) = delete;
  archive_reader& operator=(const archive_reader&) = delete;

  unzFile get() const { return zip_; }

 private:
  memory_stream stream_;
  unzFile zip_ = nullptr;
};

class xml_parser {
 public:
  xml_parser() : parser_(XML_ParserCreate(nullptr)) {}
  ~xml_parser() {
    if (parser_ != nullptr) XML_ParserFree(parser_);
  }
  xml_parser(const xml_parser&) = delete;
  xml_parser& operator=(const xml_parser&) = delete;

  bool made() const { return parser_ != nullptr; }
  // Parse each piece of the document in turn, then the end with final set.
  bool parse(const char* data, int size, bool final) {
    return XML_Parse(parser_, data, size, final ? 1 : 0) == XML_STATUS_OK;
  }

 private:
  XML_Parser parser_;
};

bool ends_with(const std::string& name, const char* suffix) {
  std::size_t length = std::strlen(suffix);
  return name.size() >= length && name.compare(name.size() - length, length, suffix) == 0;
}

// Reads the member at the reader's position to its end. minizip checks its
// local header against the central directory and, once the member is read
// whole, its CRC. The count read is checked against its size here, because
// minizip stops silently where the compressed data end first.
bool member_whole(unzFile zip, std::vector<char>& buffer, std::uint64_t& unpacked) {
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return false;
  }
  std::string name(info.size_filename, '\0');
  if (!name.empty() && unzGetCurrentFileInfo64(zip, &info, name.data(), info.size_filename, nullptr,
                                               0, nullptr, 0) != UNZ_OK) {
    return false;
  }
  bool xml = ends_with(name, ".xml") || ends_with(name, ".rels");
  xml_parser parser;
  if (xml && !parser.made()) return false;
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  std::uint64_t size = 0;
  bool whole = true;
  int count = 0;
  while (whole && (count = unzReadCurrentFile(zip, buffer.data(),
                                              static_cast<unsigned>(buffer.size()))) > 0) {
    auto got = static_cast<std::uint64_t>(count);
    whole = got <= unpacked_limit - unpacked && (!xml || parser.parse(buffer.data(), count, false));
    if (whole) {
      unpacked += got;
      size += got;
    }
  }
  whole = whole && count == 0;  // the end, not an error
  // Closing checks the CRC of a member read to its end.
  bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
  return whole && closed && size == info.uncompressed_size && (!xml || parser.parse("", 0, true));
}

}  // namespace

bool workbook_whole(std::string_view archive) {
  archive_reader reader(archive);
  unzFile zip = reader.get();
  if (zip == nullptr) return false;
  unz_global_info64 global;
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK || global.number_entry == 0) return false;
  std::vector<char> buffer(std::size_t{64} << 10);
  std::uint64_t unpacked = 0;
  ZPOS64_T members = 0;
  int status = unzGoToFirstFile(zip);
  while (status == UNZ_OK) {
    if (!member_whole(zip, buffer, unpacked)) return false;
    ++members;
    status = unzGoToNextFile(zip);
  }
  return status == UNZ_END_OF_LIST_OF_FILE && members == global.number_entry;
}
