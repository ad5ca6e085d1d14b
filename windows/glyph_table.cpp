#include "windows/glyph_table.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QVarLengthArray>

namespace quorva {

GlyphTable::GlyphTable(const QFont& font) : font_(font), raw_(QRawFont::fromFont(font)) {
  if (!raw_.isValid()) return;
  QString all;
  for (char16_t c = kFirst; c <= kLast; ++c) all.append(QChar(c));
  const QList<quint32> glyphs = raw_.glyphIndexesForString(all);
  if (glyphs.size() != static_cast<qsizetype>(kSize)) return;
  const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs);
  for (std::size_t i = 0; i < kSize; ++i) {
    glyphs_[i] = glyphs[static_cast<qsizetype>(i)];
    advances_[i] = advances[static_cast<qsizetype>(i)].x();
  }
}

int GlyphTable::Kerning(char16_t left, char16_t right) const {
  if (kerning_.empty()) kerning_.assign(kSize * kSize, kUnknown);
  qint16& k = kerning_[static_cast<std::size_t>(left - kFirst) * kSize + static_cast<std::size_t>(right - kFirst)];
  if (k == kUnknown) {
    const QChar pair[] = {QChar(left), QChar(right)};
    const qreal apart = advances_[left - kFirst] + advances_[right - kFirst];
    k = static_cast<qint16>(qRound((QFontMetricsF(font_).horizontalAdvance(QString(pair, 2)) - apart) * 64));
  }
  return k;
}

template <typename Text>
qreal GlyphTable::WidthOf(const Text& text) const {
  qreal width = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(text.size()); ++i) {
    const char16_t c = Code(text[i]);
    if (!Has(c)) return -1;
    width += advances_[c - kFirst];
    if (i > 0) width += Kerning(Code(text[i - 1]), c) / 64.0;
  }
  return width;
}

template <typename Text>
bool GlyphTable::DrawOf(QPainter& painter, const QPointF& origin, const Text& text) const {
  if (text.empty()) return true;
  for (auto c : text)
    if (!Has(Code(c))) return false;
  QVarLengthArray<quint32, 32> glyphs;
  QVarLengthArray<QPointF, 32> positions;
  qreal x = 0;
  for (std::size_t n = 0; n < static_cast<std::size_t>(text.size()); ++n) {
    const char16_t c = Code(text[n]);
    if (n > 0) x += Kerning(Code(text[n - 1]), c) / 64.0;
    glyphs.append(glyphs_[c - kFirst]);
    positions.append(QPointF(x, 0));
    x += advances_[c - kFirst];
  }
  QGlyphRun run;
  run.setRawFont(raw_);
  run.setRawData(glyphs.constData(), positions.constData(), static_cast<int>(glyphs.size()));
  painter.drawGlyphRun(origin, run);
  return true;
}

template qreal GlyphTable::WidthOf(const QStringView&) const;
template qreal GlyphTable::WidthOf(const std::string_view&) const;
template bool GlyphTable::DrawOf(QPainter&, const QPointF&, const QStringView&) const;
template bool GlyphTable::DrawOf(QPainter&, const QPointF&, const std::string_view&) const;

}  // namespace quorva
