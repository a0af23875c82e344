/*
 * Messages gather in one Windows-1251 string, in order of arrival. Names and text from callers are
 * appended unconverted, so they must already be in that encoding; only literals pass through cp().
 */
#include "CompileLog.h"

#include "Text.h"

namespace convlib {
namespace {

constexpr int kMaxShownErrors = 100;

}  // namespace

std::string cp(std::string_view utf8)
{
  return utf8ToCp1251(utf8);
}

void CompileLog::info(const std::string& text)
{
  m_text += "   " + text + "\r\n";
}

void CompileLog::warning(const std::string& where, const std::string& text)
{
  m_text += "   " + cp("Предупреждение: ") + (where.empty() ? "" : where + ": ") + text + "\r\n";
}

void CompileLog::error(const std::string& where, const std::string& text)
{
  // Counted before the limit check, so errorCount() stays complete: 130 errors give 100 lines and
  // a closing note of 30.
  ++m_errors;
  if (m_shownErrors >= kMaxShownErrors) return;
  ++m_shownErrors;
  m_text += "   " + cp("Ошибка: ") + (where.empty() ? "" : where + ": ") + text + "\r\n";
}

std::string CompileLog::text() const
{
  std::string all = m_text;
  if (m_errors > m_shownErrors) {
    all += "   " + cp("Ошибок не показано: ") + std::to_string(m_errors - m_shownErrors) + "\r\n";
  }
  return all;
}

std::string CompileLog::at(const std::string& file, int line)
{
  return file + cp(", стр. ") + std::to_string(line);
}

}  // namespace convlib
