#pragma once

// The lines that a conversion adds to the compile log: information, warnings
// and errors, in Windows-1251, with the list file and line an error is about.
// Errors are counted; past a limit only their number is reported.

#include <string>
#include <string_view>

namespace convlib {

// Windows-1251 form of a UTF-8 literal of ours.
std::string cp(std::string_view utf8);

class CompileLog
{
public:
  void info(const std::string& text);
  void warning(const std::string& where, const std::string& text);
  void error(const std::string& where, const std::string& text);

  int errorCount() const { return m_errors; }
  // Every line, each ended by CR LF, with the note on suppressed errors.
  std::string text() const;

  // "Element.txt, стр. 12" for messages about one line of a list file.
  static std::string at(const std::string& file, int line);

private:
  std::string m_text;
  int m_errors = 0;
  int m_shownErrors = 0;
};

}  // namespace convlib
