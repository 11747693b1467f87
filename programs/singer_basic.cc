// singer_basic: the basic edition of the singing competition program. It
// saves its roster file at the root of drive C on Windows and at the root
// of the file system elsewhere, unless it is built with a path of its own.
#include "dialogue/edition.h"
#include "programs/contest_main.h"

#if defined(SINGER_BASIC_SAVE_PATH)
constexpr const char* save_path = SINGER_BASIC_SAVE_PATH;
#elif defined(_WIN32)
constexpr const char* save_path = "C:\\singer.dat";
#else
constexpr const char* save_path = "/singer.dat";
#endif

int main(int argc, char** argv) {
  return contest_main(basic_edition(save_path), {"singer_basic", SINGER_VERSION}, argc, argv);
}
