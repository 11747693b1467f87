// Turns the program's texts, written readably in UTF-8 in texts.def, into
// texts.h. That file holds the same texts as GBK bytes (the code page of
// the consoles the programs are written for) and as UTF-8 bytes (for a
// UTF-8 terminal), and a table of each form. The bytes are written as
// escapes, so that every compiler builds exactly the same bytes whatever
// its own execution character set.
//
//   make_texts texts.def texts.h
//
// texts.def holds entries `TEXT(name, "literal" ...)`: a name and one or
// more adjacent string literals, which may use the escapes \n \r \t \\ \"
// and \'. `//` starts a comment. A text with a character that GBK lacks is
// an error, and so is anything else that is not an entry.
#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct entry {
  std::string name;
  std::string utf8;
};

struct parser {
  const std::string& s;
  std::size_t at = 0;
  int line = 1;
  std::string error;

  void skip_space() {
    while (at < s.size()) {
      if (s[at] == '\n') {
        ++line;
        ++at;
      } else if (s[at] == ' ' || s[at] == '\t' || s[at] == '\r') {
        ++at;
      } else if (s.compare(at, 2, "//") == 0) {
        while (at < s.size() && s[at] != '\n') ++at;
      } else {
        break;
      }
    }
  }
  bool fail(const std::string& what) {
    if (error.empty()) error = "line " + std::to_string(line) + ": " + what;
    return false;
  }
  bool expect(char c) {
    skip_space();
    if (at >= s.size() || s[at] != c) return fail(std::string("expected '") + c + "'");
    ++at;
    return true;
  }
  bool identifier(std::string& out) {
    skip_space();
    std::size_t start = at;
    while (at < s.size() && (std::isalnum(static_cast<unsigned char>(s[at])) || s[at] == '_')) ++at;
    out = s.substr(start, at - start);
    return !out.empty() || fail("expected a name");
  }
  bool literal(std::string& out) {
    skip_space();
    if (at >= s.size() || s[at] != '"') return fail("expected a string literal");
    for (++at; at < s.size() && s[at] != '"'; ++at) {
      if (s[at] == '\n') return fail("a string literal ends at the line's end");
      if (s[at] != '\\') {
        out += s[at];
        continue;
      }
      if (++at >= s.size()) break;
      switch (s[at]) {
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case '\\':
        case '"':
        case '\'':
          out += s[at];
          break;
        default:
          return fail(std::string("unknown escape \\") + s[at]);
      }
    }
    if (at >= s.size()) return fail("unterminated string literal");
    ++at;
    return true;
  }
  bool entries(std::vector<entry>& out) {
    for (skip_space(); at < s.size(); skip_space()) {
      std::string keyword;
      entry e;
      if (!identifier(keyword)) return false;
      if (keyword != "TEXT") return fail("expected TEXT");
      if (!expect('(') || !identifier(e.name) || !expect(',') || !literal(e.utf8)) return false;
      for (skip_space(); at < s.size() && s[at] == '"'; skip_space()) {
        if (!literal(e.utf8)) return false;
      }
      if (!expect(')')) return false;
      out.push_back(e);
    }
    return true;
  }
};

bool to_gbk(const std::string& utf8, std::string& gbk) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = utf8;
  gbk.assign(in.size() * 2 + 4, '\0');
  char* from = in.data();
  std::size_t from_left = in.size();
  char* to = gbk.data();
  std::size_t to_left = gbk.size();
  bool ok = iconv(cd, &from, &from_left, &to, &to_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  gbk.resize(gbk.size() - to_left);
  return ok && from_left == 0;
}

// Writes `bytes` as a C++ literal. Printable ASCII is kept as it is, and
// everything else becomes a three-digit octal escape, which can never run
// on into the next character.
std::string quoted(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F && c != '?') {  // no trigraphs
      out += static_cast<char>(c);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  return out + "\"";
}

// Quotes the UTF-8 text for a one-line comment. The closing quote keeps a
// backslash at the end from running the comment on into the next line.
std::string shown(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_texts texts.def texts.h\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_texts: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  parser p{source, 0, 1, {}};
  std::vector<entry> entries;
  if (!p.entries(entries)) {
    std::fprintf(stderr, "%s:%s\n", argv[1], p.error.c_str());
    return 1;
  }
  std::vector<std::string> gbk(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!to_gbk(entries[i].utf8, gbk[i])) {
      std::fprintf(stderr, "%s: %s: not all of it is GBK\n", argv[1], entries[i].name.c_str());
      return 1;
    }
  }
  std::ostringstream out;
  out << "// The program's texts as GBK bytes and as UTF-8 bytes, made by make_texts\n"
         "// from texts.def, where they are written in UTF-8. Edit texts.def, then\n"
         "// build the update_texts target; a test checks that this file is up to\n"
         "// date, and another that each UTF-8 text is its GBK text converted.\n"
         "// clang-format off\n"
         "#ifndef TEXTS_TEXTS_H\n#define TEXTS_TEXTS_H\n\n#include <string_view>\n\n"
         "// GBK, as the roster's files hold them and a GBK console shows them.\n"
         "namespace text {\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out << "\n// " << shown(entries[i].utf8) << "\ninline constexpr char " << entries[i].name
        << "[] =\n    " << quoted(gbk[i]) << ";\n";
  }
  out << "\n}  // namespace text\n\n"
         "// The same texts in UTF-8, for a UTF-8 terminal.\n"
         "namespace utf8_text {\n";
  for (const entry& e : entries) {
    out << "\ninline constexpr char " << e.name << "[] =\n    " << quoted(e.utf8) << ";\n";
  }
  out << "\n}  // namespace utf8_text\n\n"
         "// Every text, in one encoding: each views a NUL-terminated array, so a\n"
         "// format's data() may go to printf.\n"
         "struct text_table {\n";
  for (const entry& e : entries) out << "  std::string_view " << e.name << ";\n";
  out << "};\n";
  for (const char* form : {"text", "utf8_text"}) {
    out << "\ninline constexpr text_table " << (form[0] == 't' ? "gbk" : "utf8") << "_texts = {\n";
    for (const entry& e : entries) {
      out << "    {" << form << "::" << e.name << ", sizeof " << form << "::" << e.name
          << " - 1},\n";
    }
    out << "};\n";
  }
  out << "\n// Each text of the table by its name.\n"
         "struct text_entry {\n  const char* name;\n  std::string_view text_table::*text;\n};\n"
         "\ninline constexpr text_entry every_text[] = {\n";
  for (const entry& e : entries) {
    out << "    {\"" << e.name << "\", &text_table::" << e.name << "},\n";
  }
  out << "};\n\n#endif  // TEXTS_TEXTS_H\n// clang-format on\n";
  std::ofstream header(argv[2], std::ios::binary | std::ios::trunc);
  header << out.str();
  return header ? 0 : 1;
}
