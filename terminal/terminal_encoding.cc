#include "terminal/terminal_encoding.h"

#include "texts/texts.h"

const terminal_encoding gbk_terminal{&gbk_texts, nullptr};
