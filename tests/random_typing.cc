#include "tests/random_typing.h"

#include <iterator>

std::string random_typing(std::mt19937& random, int tokens) {
  static const std::string boundaries[] = {
      "0",
      "7",
      "-0",
      "-7",
      "+7",
      "00",
      "99",
      "100",
      "123456789",
      "999999999",
      "-999999999",
      "000000001",  // nine digits
      "1000000000",
      "-1000000000",
      "0000000001",
      "9999999999",  // ten digits
      "2147483647",
      "-2147483648",
      "+2147483647",
      "2147483648",
      "-2147483649",
      "02147483647",
      "99999999999999999999",
      std::string(600, '1'),
      "-",
      "+",
      "--1",
      "+-1",
      "5x",
      "x5",
      "8.5",
      "1e3",
      "0x10",
      std::string("5\0", 2),
      std::string("\0"
                  "5",
                  2),
      "\xD5\xC5\xC8\xFD",
      "\xC8\xFD"
      "5",
      "ab",
      "\x81",
      "\xB0\xA1\xA1\xA2",
      "\xA1",
  };
  static const std::string separators[] = {
      " ",  " ",  " ",  "\n",     "\n",     "\r\n", "  ",       "\t",
      "\v", "\f", "\r", " \r\n ", "\r\r\n", "\n\n", "\xA1\xA1",
  };
  std::uniform_int_distribution<int> small(0, 1000);
  std::string text;
  for (int i = 0; i < tokens; ++i) {
    int kind = static_cast<int>(random() % 3);
    if (kind == 0) {
      text += boundaries[random() % std::size(boundaries)];
    } else {
      // Plain numbers of every length, as scores are typed.
      int digits = 1 + static_cast<int>(random() % 10);
      std::string number = (random() % 8 == 0 ? "-" : "") + std::to_string(small(random));
      while (number.size() < static_cast<std::size_t>(digits)) number += char('0' + random() % 10);
      text += number;
    }
    text += separators[random() % std::size(separators)];
  }
  return text;
}
