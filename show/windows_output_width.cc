// On Windows the console is written in UTF-16 (WriteConsoleW), and there
// is no locale to measure it by. The table keeps the GBK rule, because the
// console of a Chinese system (code page 936) draws those characters two
// columns wide.
#include "show/text_width.h"

const text_width& standard_output_width() { return gbk_text_width(); }
