/*
 * Inline converters between the engine's std::string, TColor and TFontInfo values and Qt's
 * QString, QColor and QFont.
 */
#pragma once
// Conversions between the engine's plain values and Qt's.
#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "engine/options.h"

namespace quorva {

inline QString ToQ(const std::string& s) { return QString::fromStdString(s); }
inline std::string FromQ(const QString& s) { return s.toStdString(); }

// Stored colours are $00BBGGRR.
inline QColor ToQColor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
inline TColor FromQColor(const QColor& c) {
  // QColor(255, 128, 0) gives 0x0080FF: red is the low byte and blue the third byte.
  return static_cast<TColor>(c.red()) | static_cast<TColor>(c.green()) << 8 | static_cast<TColor>(c.blue()) << 16;
}

inline QFont ToQFont(const TFontInfo& f) {
  QFont q;
  // An empty name, or a size of 0 or less, leaves Qt's default family or size in place.
  if (!f.Name.empty()) q.setFamily(ToQ(f.Name));
  if (f.Size > 0) q.setPointSize(f.Size);
  q.setBold(f.Bold);
  q.setItalic(f.Italic);
  q.setUnderline(f.Underline);
  q.setStrikeOut(f.StrikeOut);
  return q;
}
inline TFontInfo FromQFont(const QFont& q, TColor color) {
  TFontInfo f;
  f.Name = FromQ(q.family());
  // pointSize() is -1 for a font sized in pixels; such a font is stored as 10 points.
  f.Size = q.pointSize() > 0 ? q.pointSize() : 10;
  f.Bold = q.bold();
  f.Italic = q.italic();
  f.Underline = q.underline();
  f.StrikeOut = q.strikeOut();
  f.Color = color;
  return f;
}

}  // namespace quorva
