// singer_dat: the dat edition of the singing competition program.
#include "dialogue/edition.h"
#include "programs/contest_main.h"

int main(int argc, char** argv) {
  return contest_main(dat_edition, {"singer_dat", SINGER_VERSION}, argc, argv);
}
