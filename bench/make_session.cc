// Writes a long, valid scripted session for one edition to standard output.
// The same seed always gives the same session:
//   make_session basic|dat|txt ROUNDS SEED [SAVES]
// Each round enters a full field of 99 singers (dat and txt enter 95 and
// append 4 more), with ASCII and Chinese names, some of them as long as a
// name may be. It then scores them one singer per line, ranks them, looks up
// 20 names (some of which no singer has) and saves. With SAVES, the session
// saves that many times instead, spread evenly over the rounds, and the last
// round is always among those that save. With fewer saves than rounds, only
// some rounds save; with more, each round saves several times over (one
// round may save 601 times, for example). The contests are the same either
// way. The quit key ends the session.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "contest/roster.h"

namespace {

// A small deterministic generator (xorshift64*).
struct random_source {
  std::uint64_t state;
  std::uint64_t next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 2685821657736338717ULL;
  }
  int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }
};

// The characters that the names are made of, written here in UTF-8 and
// typed in GBK.
const char* const family_utf8[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
const char* const given_utf8[] = {"伟", "芳", "娜", "敏", "静", "丽", "强",   "磊", "军", "洋",
                                  "勇", "艳", "杰", "涛", "明", "超", "秀英", "霞", "平", "刚"};
std::string family[10];
std::string given[20];

std::string gbk(const char* utf8) {
  static iconv_t cd = iconv_open("GBK", "UTF-8");
  char in[16], out[16];
  std::size_t in_left = std::strlen(utf8), out_left = sizeof out;
  std::memcpy(in, utf8, in_left);
  char* from = in;
  char* to = out;
  if (cd == reinterpret_cast<iconv_t>(-1) ||
      iconv(cd, &from, &in_left, &to, &out_left) == static_cast<std::size_t>(-1)) {
    std::fprintf(stderr, "make_session: no GBK conversion\n");
    std::exit(1);
  }
  return std::string(out, sizeof out - out_left);
}
const char* const latin[] = {"Alice", "Bob",  "Carol", "Dave",    "Erin",  "Frank", "Grace",
                             "Heidi", "Ivan", "Judy",  "Mallory", "Oscar", "Peggy", "Trent"};

// Makes up the name of the singer in `slot`, in ASCII or in Chinese. One
// slot in eleven gets a name as long as a name may be: nine Chinese
// characters and a digit, which make 19 bytes.
std::string name_of(random_source& r, int slot) {
  std::string name;
  if (slot % 11 == 0) {
    for (int i = 0; i < 9; ++i) name += family[r.below(10)];
    name += static_cast<char>('0' + slot % 10);
  } else if (slot % 2 == 0) {
    name = std::string(latin[r.below(14)]) + std::to_string(slot);
  } else {
    name = family[r.below(10)] + given[r.below(20)] + std::to_string(slot);
  }
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: make_session basic|dat|txt ROUNDS SEED [SAVES]\n");
    return 2;
  }
  for (int i = 0; i < 10; ++i) family[i] = gbk(family_utf8[i]);
  for (int i = 0; i < 20; ++i) given[i] = gbk(given_utf8[i]);
  const std::string absent = gbk("无此人");  // a name no singer has
  bool basic = std::strcmp(argv[1], "basic") == 0;
  int rounds = std::atoi(argv[2]);
  int saves = argc == 5 ? std::atoi(argv[4]) : rounds;
  if (rounds < 0 || saves < 0 || (rounds == 0 && saves > 0)) {
    std::fprintf(stderr, "make_session: SAVES must be 0 or more, and 0 with no rounds\n");
    return 2;
  }
  random_source r{std::strtoull(argv[3], nullptr, 10) * 2 + 1};
  int entered = basic ? 99 : 95;
  std::string out;
  for (int round = 0; round < rounds; ++round) {
    std::string names[100];
    out += "1\n" + std::to_string(entered) + "\n";
    for (int s = 1; s <= entered; ++s) {
      names[s] = name_of(r, s);
      out += names[s] + (s % 10 == 0 || s == entered ? "\n" : " ");
    }
    for (int s = 1; s <= entered; ++s) {
      out += (s % 3 == 0 ? "NO" : "") + std::to_string(10000 + r.below(90000000)) +
             (s % 10 == 0 || s == entered ? "\n" : " ");
    }
    out += "2\n";
    for (int s = 1; s <= entered; ++s) {
      for (int k = 0; k < judge_count; ++k) {
        out += std::to_string(r.below(101)) + (k == judge_count - 1 ? "\n" : " ");
      }
    }
    if (!basic) {
      out += "5\n4\n";
      for (int s = entered + 1; s <= 99; ++s) {
        names[s] = name_of(r, s);
        out += names[s] + (s == 99 ? "\n" : " ");
      }
      for (int s = entered + 1; s <= 99; ++s) {
        out += 'L';
        out += std::to_string(s);
        out += s == 99 ? '\n' : ' ';
      }
      for (int s = entered + 1; s <= 99; ++s) {
        out += std::to_string(r.below(100)) + "." + std::to_string(r.below(100)) +
               (s == 99 ? "\n" : " ");
      }
    }
    out += "3\n";
    for (int q = 0; q < 20; ++q) {
      out += "4\n" + (q % 4 == 3 ? absent + std::to_string(q) : names[1 + r.below(99)]) + "\n";
    }
    // This round saves as many times as the running count of saves, spread
    // evenly over the rounds, goes up during it.
    long long before = static_cast<long long>(round) * saves / rounds;
    long long after = static_cast<long long>(round + 1) * saves / rounds;
    for (long long save = before; save < after; ++save) out += basic ? "5\n" : "6\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
  }
  std::fputs(basic ? "6" : "7", stdout);
  return 0;
}
