#pragma once

// Turns one element block of the element list into its record of the element
// code: the flags, nIn and nOut words, the input operands and the kind's extra
// words (timer word, tables, state machine), then the output operands.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace convlib {

class CompileLog;
class MemoryMap;
struct ElementBlock;

struct EncodedElement {
  std::string bytes;  // the whole record
  int type = 0;       // run-time element type
  bool jump = false;  // byte and element skips still to be filled in
  std::string jumpTarget;
};

// Offsets inside a jump record of the two skips the compiler fills in.
constexpr int kJumpByteSkipOffset = 8;
constexpr int kJumpElementSkipOffset = 12;

class ElementEncoder
{
public:
  ElementEncoder(const MemoryMap& map, CompileLog& log, std::string file);

  // False (with the reasons in the log) when the block cannot be encoded.
  [[nodiscard]] bool encode(const ElementBlock& block, EncodedElement& out);

  int timerCount() const { return m_timers; }
  int fsmCount() const { return m_fsms; }

private:
  struct Operands {
    std::vector<std::uint16_t> in;
    std::vector<std::uint16_t> out;
  };

  bool resolve(const ElementBlock& block, Operands& ops);
  bool expectInputs(const ElementBlock& block, const Operands& ops, size_t count);
  bool encodeTimer(const ElementBlock& block, const Operands& ops, bool pre, EncodedElement& out);
  bool encodeJump(const ElementBlock& block, const Operands& ops, EncodedElement& out);
  bool encodeCase(const ElementBlock& block, const Operands& ops, int type, EncodedElement& out);
  bool encodeCaseMask(const ElementBlock& block, const Operands& ops, EncodedElement& out);
  bool encodeCaseRange(const ElementBlock& block, const Operands& ops, EncodedElement& out);
  bool encodeFilter(const ElementBlock& block, const Operands& ops, EncodedElement& out);
  bool encodeFsm(const ElementBlock& block, const Operands& ops, EncodedElement& out);
  // An error of the element, at its header line or at the line given.
  void fail(const ElementBlock& block, const std::string& text);
  void fail(const ElementBlock& block, int line, const std::string& text);
  bool takeTimer(const ElementBlock& block, std::uint32_t& index);
  // The default of a table: a group (text, line) holding one table number.
  bool defaultValue(const ElementBlock& block, const std::pair<std::string, int>& group, std::uint16_t& value);

  const MemoryMap& m_map;
  CompileLog& m_log;
  std::string m_file;
  int m_timers = 0;
  int m_fsms = 0;
};

// Little-endian builder of one record.
class RecordBytes
{
public:
  void word(std::uint16_t value);
  void dword(std::uint32_t value);
  void byte(std::uint8_t value) { m_bytes += static_cast<char>(value); }
  void words(const std::vector<std::uint16_t>& values);
  void header(int type, size_t nIn, size_t nOut);
  std::string& bytes() { return m_bytes; }

private:
  std::string m_bytes;
};

}  // namespace convlib
