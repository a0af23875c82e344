/*
 * Parses the text of the list files into records, line by line. The driver type, driver and signal
 * parsers share forEachWordLine and log an error for a line of the wrong shape, while comment
 * lines are cut at semicolons and a bad one costs only a warning. Element blocks need state from
 * line to line: a header opens a block, percent lines add to the latest block, and an empty line
 * closes it. Words are views into the text, so what a record keeps is copied into its own strings.
 */
#include "ListFiles.h"

#include <cstdint>
#include <string_view>

#include "CompileLog.h"
#include "Text.h"

namespace convlib {

// The position is the type index stored in a block, so the order matters: kJumpKeyword relies on
// "ifgoto" standing at 16.
const char* const kElementKeywords[23] = {"and",   "or",        "trigger",    "timer",     "delay",   "dtrigger",
                                          "cnt",   "dcd",       "drstrigger", "d8trigger", "d8rscnt", "cbyte",
                                          "xor",   "predtimer", "cdec",       "rcnt",      "ifgoto",  "cdec16",
                                          "cMask", "cDiap",     "commut",     "filter",    "fsm"};

int keywordIndex(std::string_view word)
{
  for (int i = 0; i < 23; ++i) {
    if (word == kElementKeywords[i]) return i;
  }
  return -1;
}

namespace {

// Compares in long long before narrowing, and leaves value alone on failure.
bool parseInRange(std::string_view text, long long low, long long high, int& value)
{
  long long v = 0;
  if (!parseInt(text, v) || v < low || v > high) return false;
  value = static_cast<int>(v);
  return true;
}

// Takes the words from first up to but not including last; a longer run of blanks between them
// shrinks to one.
std::string joinWords(const std::vector<std::string_view>& words, size_t first, size_t last)
{
  std::string out;
  for (size_t i = first; i < last; ++i) {
    if (!out.empty()) out += ' ';
    out += words[i];
  }
  return out;
}

// Calls each(words, line number) for every line of the text that holds a
// word; words is one vector reused from line to line.
template <class Each> void forEachWordLine(const std::string& text, Each each)
{
  const auto lines = splitLines(text);
  std::vector<std::string_view> words;
  for (size_t i = 0; i < lines.size(); ++i) {
    splitWords(lines[i], words);
    // The number comes from the position among all lines, blank ones included, so messages match
    // the file.
    if (!words.empty()) each(words, static_cast<int>(i + 1));
  }
}

}  // namespace

std::string jumpTarget(std::string_view tail)
{
  // Starting at 1 keeps the four leading blanks from matching at 0. With four blanks, "Pump 1",
  // four blanks and "7", the run is found at 10 and the six characters from 4 on are the target.
  const size_t run = tail.size() > 1 ? tail.find("    ", 1) : std::string_view::npos;
  // A run found this early leaves no name before it: five leading blanks match at 1 and give an
  // empty target.
  if (run == std::string_view::npos || run <= 4) return std::string();
  std::vector<std::string_view> words;
  splitWords(tail.substr(4, run - 4), words);
  return joinWords(words, 0, words.size());
}

std::vector<DriverTypeLine> parseDriverTypes(const std::string& text, const std::string& file, CompileLog& log)
{
  std::vector<DriverTypeLine> types;
  forEachWordLine(text, [&](const std::vector<std::string_view>& words, int lineNo) {
    DriverTypeLine type;
    type.line = lineNo;
    // The number is the last word and the rest is the name, so "Fast port 5" is the type "Fast
    // port" with number 5.
    if (words.size() < 2 || !parseInRange(words.back(), INT32_MIN, INT32_MAX, type.number)) {
      log.error(CompileLog::at(file, lineNo), cp("ожидается \"имя-типа номер\""));
      return;
    }
    type.name = joinWords(words, 0, words.size() - 1);
    types.push_back(type);
  });
  return types;
}

std::vector<DriverLine> parseDrivers(const std::string& text, const std::string& file, CompileLog& log)
{
  std::vector<DriverLine> drivers;
  forEachWordLine(text, [&](const std::vector<std::string_view>& words, int lineNo) {
    DriverLine driver;
    driver.line = lineNo;
    unsigned long long address = 0;
    const size_t n = words.size();
    // Six words are the least: name, direction, one type word and three numbers. The numbers are
    // taken from the end because a type name may hold blanks: in "D1 in Fast port 3F8 12 0" n is
    // 7, so words 2 and 3 are the type.
    const bool shapeOk = n >= 6 && (words[1] == "in" || words[1] == "out");
    // The shape test must come first, as it guards the indexes counted back from n.
    if (!shapeOk || !parseHex(words[n - 3], address) || address > 0xFFFFFFFFull ||
        !parseInRange(words[n - 2], 0, 65535, driver.bitCount) ||
        !parseInRange(words[n - 1], INT32_MIN, INT32_MAX, driver.interrupt)) {
      log.error(CompileLog::at(file, lineNo), cp("ожидается \"имя in|out тип адрес число-битов прерывание\""));
      return;
    }
    driver.name = std::string(words[0]);
    driver.input = words[1] == "in";
    driver.typeName = joinWords(words, 2, n - 3);
    driver.address = static_cast<std::uint32_t>(address);
    drivers.push_back(driver);
  });
  return drivers;
}

std::vector<SignalLine> parseSignals(const std::string& text, const std::string& file, CompileLog& log)
{
  std::vector<SignalLine> signals;
  forEachWordLine(text, [&](const std::vector<std::string_view>& words, int lineNo) {
    SignalLine signal;
    signal.line = lineNo;
    signal.name = std::string(words[0]);
    if (words.size() == 1) {
      signals.push_back(signal);
      return;
    }
    if (words.size() != 3 || !parseInRange(words[2], 0, 65535, signal.bit)) {
      log.error(CompileLog::at(file, lineNo), cp("ожидается \"имя\" или \"имя драйвер бит\""));
      return;
    }
    // driver stays empty here as it does for a bare name, so the unbound flag alone tells the two
    // apart.
    if (words[1] == "no_define_driver")
      signal.unbound = true;
    else
      signal.driver = std::string(words[1]);
    signals.push_back(signal);
  });
  return signals;
}

std::vector<CommentLine> parseComments(const std::string& text, const std::string& file, CompileLog& log)
{
  std::vector<CommentLine> comments;
  const auto lines = splitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (trim(line).empty()) continue;
    const int lineNo = static_cast<int>(i + 1);
    const size_t first = line.find(';');
    // A missing semicolon passes npos on to the next search, so testing third covers all three.
    const size_t second = first == std::string_view::npos ? first : line.find(';', first + 1);
    const size_t third = second == std::string_view::npos ? second : line.find(';', second + 1);
    if (third == std::string_view::npos) {
      log.warning(CompileLog::at(file, lineNo), cp("ожидается \"бит;имя;драйвер;комментарий\", строка пропущена"));
      continue;
    }
    CommentLine comment;
    comment.line = lineNo;
    comment.name = std::string(trim(line.substr(first + 1, second - first - 1)));
    // Runs to the end of the line, so later semicolons stay in the comment: "3;Start;D1;on; off"
    // gives "on; off".
    comment.comment = std::string(trim(line.substr(third + 1)));
    comments.push_back(comment);
  }
  return comments;
}

namespace {

// words: the caller's scratch vector.
bool parseHeader(std::string_view line, ElementBlock& block, std::vector<std::string_view>& words)
{
  splitWords(line, words);
  // The first word is never taken as the keyword, so an element may be called "and". "Main pump
  // timer 5" gives the name "Main pump", type 3 and the argument "5".
  for (size_t k = 1; k < words.size(); ++k) {
    const int type = keywordIndex(words[k]);
    if (type < 0) continue;
    block.name = joinWords(words, 0, k);
    block.keyword = std::string(words[k]);
    block.type = type;
    for (size_t a = k + 1; a < words.size(); ++a) block.args.emplace_back(words[a]);
    if (type == kJumpKeyword) {
      // jumpTarget counts blanks, which the split words have lost, so the tail is cut from the
      // line itself. The pointer difference works because the words are views into line.
      const size_t end = static_cast<size_t>(words[k].data() - line.data()) + words[k].size();
      block.target = jumpTarget(line.substr(end));
    }
    return true;
  }
  // Filled in on failure too, for the caller's message; an empty keyword means the header had a
  // single word or none.
  block.name = words.empty() ? std::string() : std::string(words[0]);
  block.keyword = words.size() > 1 ? std::string(words[1]) : std::string();
  return false;
}

bool parsePin(std::string_view body, PinLine& pin, std::vector<std::string_view>& words)
{
  splitWords(body, words);
  // At most three words, so unlike an element name a pin name cannot hold blanks.
  if (words.size() < 2 || words.size() > 3) return false;
  if (words[1] != "in" && words[1] != "out") return false;
  if (words.size() == 3 && !equalsNoCase(words[2], "inverse")) return false;
  pin.name = std::string(words[0]);
  pin.output = words[1] == "out";
  pin.invert = words.size() == 3;
  return true;
}

}  // namespace

std::vector<ElementBlock> parseElements(const std::string& text, const std::string& file, CompileLog& log)
{
  std::vector<ElementBlock> blocks;
  bool inBlock = false;
  bool skipping = false;  // inside a block whose header was refused
  const auto lines = splitLines(text);
  // A block takes a header, its pin lines and an empty line: some four lines
  // at the least that most elements have.
  blocks.reserve(lines.size() / 4 + 1);
  std::vector<std::string_view> words;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = trim(lines[i]);
    const int lineNo = static_cast<int>(i + 1);
    if (line.empty()) {
      inBlock = false;
      skipping = false;
      continue;
    }
    // A header opens a new block even when no empty line closed the one before.
    if (line.front() != '%') {
      ElementBlock block;
      block.line = lineNo;
      if (!parseHeader(line, block, words)) {
        if (block.keyword.empty())
          log.error(CompileLog::at(file, lineNo), cp("элемент ") + block.name + cp(" не имеет типа"));
        else
          log.error(CompileLog::at(file, lineNo), cp("неизвестный тип элемента \"") + block.keyword + "\"");
        inBlock = false;
        // Drops the pin and parameter lines of the refused header without a message for each.
        skipping = true;
        continue;
      }
      block.pins.reserve(4);
      blocks.push_back(std::move(block));
      inBlock = true;
      skipping = false;
      continue;
    }
    if (skipping) continue;
    if (!inBlock) {
      log.error(CompileLog::at(file, lineNo), cp("строка вне блока элемента"));
      // Limits a run of stray lines to one message; the next empty line or accepted header ends
      // the silence.
      skipping = true;
      continue;
    }
    // Fetched anew for each line, since push_back may move the blocks.
    ElementBlock& block = blocks.back();
    // Tested before the pin form, so a pin name cannot begin with '%' or '~'.
    if (line.size() >= 2 && (line[1] == '%' || line[1] == '~')) {
      block.params.push_back(ParamLine{line[1] == '~', std::string(trim(line.substr(2))), lineNo});
      continue;
    }
    PinLine pin;
    pin.line = lineNo;
    if (!parsePin(line.substr(1), pin, words)) {
      log.error(CompileLog::at(file, lineNo), cp("ожидается \"%имя in|out [inverse]\""));
      continue;
    }
    block.pins.push_back(pin);
  }
  return blocks;
}

}  // namespace convlib
