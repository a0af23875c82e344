// A stand-in "Translate" module for the translator's failure paths: it
// exports _GenerateDatFile only (no flash-drive conversion), succeeds for the
// data file and fails for the debug copy (code 0). It writes nothing.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::int32_t _GenerateDatFile(const char*, const char*, const char*,
                                                                                 const char*, const char*, const char*,
                                                                                 const char*, std::uint16_t,
                                                                                 std::uint8_t code)
{
  return code == 0 ? 4 : 0;
}
