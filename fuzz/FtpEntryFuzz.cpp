// Feeds arbitrary text to the reader of the FTP list's entries: it must read
// or refuse, never crash; a caption stays short; and every configuration,
// whatever its fields hold, must read back from the entry written for it.
#include "app/FtpConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A field that is nothing but blanks reads back empty (the one-blank
// password means none).
bool blanksOnly(const QString& field)
{
  for (const QChar c : field) {
    if (c.unicode() > u' ')
      return false;
  }
  return true;
}

void roundTrip(const FtpConfig& config)
{
  const std::optional<FtpConfig> back = FtpEntry::Parse(FtpEntry::Compose(config));
  if (!back)
    std::abort();
  const QString* fields[] = {&config.Name, &config.Host, &config.User, &config.Password};
  const QString* read[] = {&back->Name, &back->Host, &back->User, &back->Password};
  for (int i = 0; i < 4; ++i) {
    const QString expected = blanksOnly(*fields[i]) ? QString() : *fields[i];
    if (*read[i] != expected)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QStringList items = FtpEntry::Split(text);
  const std::optional<FtpConfig> config = FtpEntry::Parse(text);
  if (config.has_value() != (items.size() == 5))
    std::abort();
  if (FtpEntry::Caption(text).size() > 64)
    std::abort();
  if (config)
    roundTrip(*config);

  // The same bytes as the four fields of the settings dialog (which takes
  // no NUL): whatever they hold, the entry must select.
  QStringList parts = QString(text).replace(QChar(0), u' ').split(QChar(0x01));
  while (parts.size() < 4)
    parts << QString();
  roundTrip({parts[0], parts[1], parts[2], parts.mid(3).join(QChar(0x01))});
  return 0;
}
