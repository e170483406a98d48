#include "host/profile_edit.h"

#include <cstring>

#include "host/text.h"

namespace {

// A line of the text: [begin, end) without its line break; the next line starts at next.
struct Line {
  size_t begin, end, next;
};

bool IsProfileBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0x1A;
}

// The next line from at, trimmed of blanks at both ends.
Line LineAt(const std::string& text, size_t at) {
  const size_t feed = text.find('\n', at);
  Line line{at, feed == std::string::npos ? text.size() : feed,
            feed == std::string::npos ? text.size() : feed + 1};
  while (line.begin < line.end && IsProfileBlank(static_cast<unsigned char>(text[line.begin])))
    ++line.begin;
  while (line.end > line.begin && IsProfileBlank(static_cast<unsigned char>(text[line.end - 1])))
    --line.end;
  return line;
}

// A name given by the caller, trimmed of blanks at both ends.
std::string Trimmed(const char* name) {
  size_t begin = 0, end = std::strlen(name);
  while (begin < end && IsProfileBlank(static_cast<unsigned char>(name[begin]))) ++begin;
  while (end > begin && IsProfileBlank(static_cast<unsigned char>(name[end - 1]))) --end;
  return std::string(name + begin, end - begin);
}

// True when the n bytes at a are the name b, ASCII letters compared without case.
bool SameName(const char* a, size_t n, const std::string& b) {
  if (n != b.size()) return false;
  for (size_t i = 0; i < n;) {
    const size_t length = IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < n ? 2 : 1;
    for (size_t k = 0; k < length; ++k, ++i) {
      unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
      if (length == 1) {
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
      }
      if (x != y) return false;
    }
  }
  return true;
}

// A section header "[name]" (up to its last ']'): the name's bounds.
bool SectionName(const std::string& text, const Line& line, size_t* begin, size_t* end) {
  if (line.begin == line.end || text[line.begin] != '[') return false;
  const size_t close = text.rfind(']', line.end - 1);
  if (close == std::string::npos || close <= line.begin) return false;
  *begin = line.begin + 1;
  *end = close;
  return true;
}

// The key of a line that is no section header: the text before its first '=' (the whole
// line when it has none), without the blanks before the '='.
size_t KeyEnd(const std::string& text, const Line& line) {
  size_t end = line.end;
  const void* equals = std::memchr(text.data() + line.begin, '=', line.end - line.begin);
  if (equals) end = static_cast<size_t>(static_cast<const char*>(equals) - text.data());
  while (end > line.begin && IsProfileBlank(static_cast<unsigned char>(text[end - 1]))) --end;
  return end;
}

std::string LineBreak(const std::string& text) {
  const size_t feed = text.find('\n');
  return feed != std::string::npos && (feed == 0 || text[feed - 1] != '\r') ? "\n" : "\r\n";
}

// Inserts a whole line at position at, which starts a line or is the end of the text.
void InsertLine(std::string* text, size_t at, const std::string& line) {
  const std::string end_of_line = LineBreak(*text);
  if (at > 0 && (*text)[at - 1] != '\n') {
    text->insert(at, end_of_line + line);
  } else {
    text->insert(at, line + end_of_line);
  }
}

}  // namespace

void EditProfileText(std::string* text, const char* section, const char* key, const char* value) {
  if (!section) return;
  const std::string section_name = Trimmed(section);
  const std::string key_name = key ? Trimmed(key) : std::string();
  // The section's header, and after it the key and the end of the section's last line.
  size_t header = std::string::npos, after_last = 0;
  // A UTF-8 byte order mark is not part of the first line.
  const size_t start = text->compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  for (size_t at = start; at < text->size();) {
    const Line line = LineAt(*text, at);
    size_t name_begin, name_end;
    if (SectionName(*text, line, &name_begin, &name_end)) {
      if (header != std::string::npos) {
        if (!key) text->erase(header, at - header);
        break;
      }
      if (SameName(text->data() + name_begin, name_end - name_begin, section_name)) {
        header = at;
        after_last = line.next;
      }
    } else if (header != std::string::npos && line.begin < line.end) {
      after_last = line.next;
      if (key && SameName(text->data() + line.begin, KeyEnd(*text, line) - line.begin, key_name)) {
        if (value) {
          const size_t key_end = KeyEnd(*text, line);
          text->replace(key_end, line.end - key_end, std::string("=") + value);
        } else {
          text->erase(at, line.next - at);
        }
        return;
      }
    }
    at = line.next;
    if (at == text->size() && header != std::string::npos && !key) text->erase(header);
  }
  if (!key || !value) return;  // nothing to remove
  const std::string entry = key_name + "=" + value;
  if (header == std::string::npos) {
    InsertLine(text, text->size(), "[" + section_name + "]");
    InsertLine(text, text->size(), entry);
  } else {
    InsertLine(text, after_last, entry);
  }
}
