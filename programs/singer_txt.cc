// singer_txt: the txt edition of the singing competition program.
#include "dialogue/edition.h"
#include "programs/contest_main.h"

int main(int argc, char** argv) {
  return contest_main(txt_edition, {"singer_txt", SINGER_VERSION}, argc, argv);
}
