/*
 * Converts text between Windows-1251, KOI8-R and UTF-8, and cuts and parses lines, words and
 * numbers. The encodings meet in Unicode: a byte is looked up in a 128-entry table, and the
 * character is then written as UTF-8 or looked up in a reverse table built at compile time. The
 * trimming and splitting functions return views, so the caller's text must outlive their results.
 * The tables are constant and nothing else is shared between calls.
 */
#include "Text.h"

#include <array>
#include <charconv>

namespace convlib {
namespace {

// Unicode of the bytes 0x80-0xFF. Windows-1251 leaves 0x98 unassigned: it
// maps to U+0098 so that every byte survives a round trip.
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Indexed by the byte minus 0x80, like the table above. Each value must stay below kReverseSize,
// or building the reverse table fails to compile.
constexpr char16_t kKoi8rHigh[128] = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C, 0x2580, 0x2584,
    0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248, 0x2264, 0x2265,
    0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, 0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555,
    0x2556, 0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E, 0x255F, 0x2560, 0x2561, 0x0401,
    0x2562, 0x2563, 0x2564, 0x2565, 0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9, 0x044E,
    0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433, 0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C,
    0x043D, 0x043E, 0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432, 0x044C, 0x044B, 0x0437,
    0x0448, 0x044D, 0x0449, 0x0447, 0x044A, 0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x042F, 0x0420, 0x0421, 0x0422,
    0x0423, 0x0416, 0x0412, 0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
};

// Three bytes at most, which is enough for the 16-bit values of the tables. U+0410 takes the
// middle branch and gives D0 90.
void appendUtf8(std::string& out, char32_t c)
{
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t cp1251ToUnicode(unsigned char b)
{
  return b < 0x80 ? char32_t(b) : char32_t(kCp1251High[b - 0x80]);
}

// The upper-half byte of a table for each character below kReverseSize
// (every character of both tables is), 0 where the table has none. Every
// message of the compile log goes through it, character by character: a
// search of the table per character made the conversions slow.
constexpr char32_t kReverseSize = 0x2600;
using ReverseTable = std::array<unsigned char, kReverseSize>;

constexpr ReverseTable reverseOf(const char16_t (&high)[128])
{
  // Zero can mean "none" because the bytes stored here start at 0x80.
  ReverseTable bytes{};
  // From the end, so that a character listed twice keeps its first byte.
  for (int i = 127; i >= 0; --i) bytes[high[i]] = static_cast<unsigned char>(0x80 + i);
  return bytes;
}

constexpr ReverseTable kCp1251Reverse = reverseOf(kCp1251High);
constexpr ReverseTable kKoi8rReverse = reverseOf(kKoi8rHigh);

// The byte of a table that stands for c, or '?' when the table has none.
char fromUnicode(const ReverseTable& reverse, char32_t c)
{
  // ASCII is the same in both encodings and has no entries in the reverse tables.
  if (c < 0x80) return static_cast<char>(c);
  // The range is tested first, as utf8ToCp1251 can pass characters far beyond the table.
  if (c < kReverseSize && reverse[c] != 0) return static_cast<char>(reverse[c]);
  return '?';
}

// Each byte of the Windows-1251 text as its Unicode, appended by put to the
// result (reserve: the size expected of it).
template <class Put> std::string fromCp1251(std::string_view text, size_t reserve, Put put)
{
  std::string out;
  out.reserve(reserve);
  for (char ch : text) put(out, cp1251ToUnicode(static_cast<unsigned char>(ch)));
  return out;
}

// The whole text as one number of the base.
template <class T> bool parseWhole(std::string_view text, T& value, int base)
{
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value, base);
  // Both tests are needed: ec catches overflow and text without digits, ptr catches a tail. For
  // "12x" the result is false although value already holds 12.
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

std::string cp1251ToUtf8(std::string_view text)
{
  // Cyrillic letters take two bytes in UTF-8. The few characters that take three only make the
  // string grow.
  return fromCp1251(text, text.size() * 2, appendUtf8);
}

std::string cp1251ToKoi8r(std::string_view text)
{
  // One byte in gives one byte out, so the length is kept.
  return fromCp1251(text, text.size(), [](std::string& out, char32_t c) { out += fromUnicode(kKoi8rReverse, c); });
}

std::string utf8ToCp1251(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    char32_t c = 0;
    size_t len = 1;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      len = 4;
    } else {
      // A continuation byte without a lead, or a byte from 0xF8 up, costs one '?' and one step.
      out += '?';
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text gives a single '?' for all that is left. The check
    // also keeps the loop below inside the text.
    if (i + len > text.size()) {
      out += '?';
      break;
    }
    bool valid = true;
    for (size_t k = 1; k < len; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (cont & 0x3F);
    }
    out += valid ? fromUnicode(kCp1251Reverse, c) : '?';
    // After a broken sequence only the lead byte is skipped, so the next byte gets its own chance:
    // D0 41 becomes "?A".
    i += valid ? len : 1;
  }
  return out;
}

std::string_view trim(std::string_view text)
{
  // The comparisons are unsigned because, where char is signed, bytes from 0x80 up would be
  // negative and Cyrillic letters would be trimmed as blanks.
  size_t first = 0;
  while (first < text.size() && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  size_t last = text.size();
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

std::vector<std::string_view> splitLines(std::string_view text)
{
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // Set before end is replaced, since npos + 1 would wrap to 0 and the loop would start over. A
    // text ending in LF leaves start at its size, so no empty line is added.
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // One CR at most is removed, also from a last line that has no LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = next;
  }
  return lines;
}

std::vector<std::string_view> splitWords(std::string_view text)
{
  std::vector<std::string_view> words;
  splitWords(text, words);
  return words;
}

void splitWords(std::string_view text, std::vector<std::string_view>& words)
{
  // Clearing keeps the vector's capacity, which is what makes reuse worthwhile.
  words.clear();
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    // Blanks at the end of the text leave i equal to start, and no empty word is added.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
}

bool parseInt(std::string_view text, long long& value)
{
  if (text.empty()) return false;
  // from_chars accepts a minus but not a plus. A lone "+" leaves an empty text, which parseWhole
  // refuses.
  if (text.front() == '+') text.remove_prefix(1);
  return parseWhole(text, value, 10);
}

bool parseHex(std::string_view text, unsigned long long& value)
{
  // Digits of either case are taken, but no prefix: "0x1F" stops at the x and is refused.
  return !text.empty() && parseWhole(text, value, 16);
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    // Folded by hand, so the locale has no influence and letters above 0x7F must match exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace convlib
