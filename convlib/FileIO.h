#pragma once

// File access of the conversion modules: whole-file reads, atomic writes
// (temporary file beside the target, then rename) and the compile-log channel.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace convlib {

// The path that a caller's 8-bit argument names. The contract passes
// Windows-1251 paths; a path that only exists as the raw bytes (a caller that
// passes UTF-8) or only with "\" read as a separator is accepted as well.
// mustExist: the file itself must exist, else only its folder.
std::filesystem::path resolvePath(const char* arg, bool mustExist);

// The file name of a caller's path argument, without its folder (either
// separator), in the argument's own encoding.
std::string baseName(const char* arg);

[[nodiscard]] bool readWholeFile(const std::filesystem::path& path, std::string& bytes);

// Writes bytes to a temporary file in the target's folder and renames it over
// the target, so the target is either the old file or the whole new one.
[[nodiscard]] bool writeFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Appends Windows-1251 lines, each ended by CR LF, to the compile log.
void appendLogLines(const std::filesystem::path& path, std::string_view lines);

std::uint32_t crc32(std::string_view bytes);

}  // namespace convlib
