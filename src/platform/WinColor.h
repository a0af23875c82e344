#pragma once

#include <QColor>

// Colours are kept as Windows colour values, 0x00BBGGRR (red in the low
// byte), in settings, records and fields; they become QColor only where
// something is painted.
using TColor = quint32;

inline QColor toQColor(TColor c)
{
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline TColor fromQColor(const QColor& c)
{
  return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

// The opaque RGB32 pixel of a colour value, for XOR painting into a QImage.
inline QRgb toRgb(TColor c)
{
  return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
