#pragma once

// The five list files a translation hands to the compiler, parsed into plain
// records. Texts stay Windows-1251 bytes; every record keeps its line number
// (from 1) for the messages. Malformed lines are reported to the log and left
// out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace convlib {

class CompileLog;

// "Name number" (DriverType.txt).
struct DriverTypeLine {
  std::string name;
  int number = 0;
  int line = 0;
};

// "name in|out type-name ADDRESS bit-count interrupt" (Driver.txt).
struct DriverLine {
  std::string name;
  bool input = true;
  std::string typeName;
  std::uint32_t address = 0;
  int bitCount = 0;
  int interrupt = 0;
  int line = 0;
};

// A signal line (Signal.txt): a bare name (connector, net, auxiliary
// variable) or "name driver bit" for a driver pin.
struct SignalLine {
  std::string name;
  std::string driver;  // empty for a bare name
  int bit = 0;
  bool unbound = false;  // "no_define_driver": a driver pin without a driver
  int line = 0;
};

// "bit;name;driver;comment" (Comment.txt).
struct CommentLine {
  std::string name;
  std::string comment;
  int line = 0;
};

// One pin line of an element block: "%name in|out [inverse]".
struct PinLine {
  std::string name;
  bool output = false;
  bool invert = false;
  int line = 0;
};

// A parameter line of an element block: "%%..." or, for state machines,
// "%~...", with the text after those two characters, trimmed.
struct ParamLine {
  bool tilde = false;
  std::string text;
  int line = 0;
};

// One element block of Element.txt: the header "Name keyword [args]", then
// its pin and parameter lines up to an empty line. The keyword is the first
// word after the first one that equals a keyword exactly; the name is the
// words before it joined by one blank, so that a name may hold blanks. The
// translator's equations text reads headers by the same rule.
struct ElementBlock {
  std::string name;
  std::string keyword;            // as written
  int type = -1;                  // index of the keyword, see keywordIndex
  std::vector<std::string> args;  // header words after the keyword
  std::string target;             // "ifgoto": the target, see jumpTarget
  std::vector<PinLine> pins;      // in line order
  std::vector<ParamLine> params;  // in line order
  int line = 0;
};

// Index 0-22 of an element keyword ("and" … "fsm"), matched exactly (letter
// case included), or -1.
int keywordIndex(std::string_view word);
extern const char* const kElementKeywords[23];
inline constexpr int kJumpKeyword = 16;  // "ifgoto"

// A jump's target from the header text after its keyword: the model writes
// four blanks, the target's name (which may hold blanks), four blanks and a
// number. The target is the text from the fifth character up to the first
// run of four blanks after the keyword's own blank, its words joined by one
// blank; empty when there is no such run.
std::string jumpTarget(std::string_view tail);

std::vector<DriverTypeLine> parseDriverTypes(const std::string& text, const std::string& file, CompileLog& log);
std::vector<DriverLine> parseDrivers(const std::string& text, const std::string& file, CompileLog& log);
std::vector<SignalLine> parseSignals(const std::string& text, const std::string& file, CompileLog& log);
std::vector<CommentLine> parseComments(const std::string& text, const std::string& file, CompileLog& log);
std::vector<ElementBlock> parseElements(const std::string& text, const std::string& file, CompileLog& log);

}  // namespace convlib
