/*
 * Finds, reads and writes the files of a conversion, and computes the checksum that guards them.
 * Path arguments are tried in several readings until one fits the disk. Reads and writes report
 * failure through their return value, while a log that cannot be written is passed over in
 * silence.
 */
#include "FileIO.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include "Text.h"

namespace fs = std::filesystem;

namespace convlib {
namespace {

bool isUsable(const fs::path& path, bool mustExist)
{
  std::error_code ec;
  // The error_code overloads turn a file system error into false instead of an exception.
  if (mustExist) return fs::is_regular_file(path, ec);
  const fs::path parent = path.parent_path();
  // A bare file name has no parent and refers to the current folder, so it is accepted.
  return parent.empty() || fs::is_directory(parent, ec);
}

std::string withSlashes(std::string text)
{
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  return text;
}

}  // namespace

fs::path resolvePath(const char* arg, bool mustExist)
{
  const std::string raw = arg ? arg : "";
  const std::string converted = cp1251ToUtf8(raw);
  // Order matters: the first usable reading wins, and the Windows-1251 one comes first. If none
  // fits, that reading is returned anyway, so the caller's own open reports the failure.
  const std::vector<std::string> candidates = {converted, raw, withSlashes(converted), withSlashes(raw)};
  for (const std::string& candidate : candidates) {
    const fs::path path(candidate);
    if (isUsable(path, mustExist)) return path;
  }
  return fs::path(converted);
}

std::string baseName(const char* arg)
{
  const std::string text = arg ? arg : "";
  const size_t cut = text.find_last_of("\\/");
  return cut == std::string::npos ? text : text.substr(cut + 1);
}

bool readWholeFile(const fs::path& path, std::string& bytes)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Read in large blocks up to the end: the size is not taken beforehand, so
  // a file that changes meanwhile still gives whatever was read.
  bytes.clear();
  constexpr size_t kBlock = 1 << 16;
  for (;;) {
    const size_t have = bytes.size();
    bytes.resize(have + kBlock);
    in.read(bytes.data() + have, static_cast<std::streamsize>(kBlock));
    // Cuts the block back to what arrived: 70000 bytes come as 65536 and then 4464. The short read
    // also sets the end state that stops the loop, so only bad() counts as a failure.
    bytes.resize(have + static_cast<size_t>(in.gcount()));
    if (!in) break;
  }
  return !in.bad();
}

bool writeFileAtomic(const fs::path& path, std::string_view bytes)
{
  std::random_device seed;
  const fs::path temp = path.parent_path() / (path.filename().string() + ".tmp" + std::to_string(seed() % 1000000));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings out write errors that would otherwise stay in the buffer.
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  // The stream was closed by the end of its scope, since Windows may refuse to rename an open
  // file. If the rename fails, the temporary file is removed.
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

void appendLogLines(const fs::path& path, std::string_view lines)
{
  if (path.empty() || lines.empty()) return;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
}

std::uint32_t crc32(std::string_view bytes)
{
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      // Eight shifts per byte value with the reflected CRC-32 polynomial; entry 128, for example,
      // becomes 0xEDB88320. Empty input gives 0.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace convlib
