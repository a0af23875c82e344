#pragma once

// Small text helpers of the conversion modules: the 8-bit encodings that the
// list files, the compile log and the data file use, and line and number
// parsing. Strings are byte strings; their encoding is said by each function.

#include <string>
#include <string_view>
#include <vector>

namespace convlib {

std::string cp1251ToUtf8(std::string_view text);
std::string cp1251ToKoi8r(std::string_view text);  // '?' where KOI8-R has no letter
std::string utf8ToCp1251(std::string_view text);   // '?' where Windows-1251 has none

// Without leading and trailing blanks and control characters.
std::string_view trim(std::string_view text);
// Lines ended by LF or CR LF; a final line without an end counts.
std::vector<std::string_view> splitLines(std::string_view text);
// Words separated by blanks or tabs.
std::vector<std::string_view> splitWords(std::string_view text);
// The same into words (cleared first), so that a caller splitting many lines
// reuses one vector.
void splitWords(std::string_view text, std::vector<std::string_view>& words);

// The groups of a table line "a;b;…": each text between ";" without the
// blanks around it, empty ones left out, handed to each in order.
template <class Each> void forEachGroup(std::string_view text, Each&& each)
{
  while (!text.empty()) {
    const size_t end = text.find(';');
    const std::string_view group = trim(text.substr(0, end));
    if (!group.empty()) each(group);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// Whole-text decimal (optional sign) and hexadecimal numbers.
[[nodiscard]] bool parseInt(std::string_view text, long long& value);
[[nodiscard]] bool parseHex(std::string_view text, unsigned long long& value);

// ASCII letters compared without regard to case; other bytes exactly.
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace convlib
