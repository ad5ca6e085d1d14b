#include "windows/glyph_table.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QVarLengthArray>
#include <functional>

namespace quorva {

GlyphTable::GlyphTable(const QFont& font) : font_(font), raw_(QRawFont::fromFont(font)) {
  if (!raw_.isValid()) return;
  QString all;
  for (char16_t c = kFirst; c <= kLast; ++c) all.append(QChar(c));
  all.append(QChar(kEllipsis));
  const QList<quint32> glyphs = raw_.glyphIndexesForString(all);
  if (glyphs.size() != static_cast<qsizetype>(kSlots)) return;
  const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs);
  for (std::size_t i = 0; i < kSlots; ++i) {
    glyphs_[i] = glyphs[static_cast<qsizetype>(i)];
    advances_[i] = advances[static_cast<qsizetype>(i)].x();
  }
  MeasureCallPairs();
}

std::shared_ptr<const GlyphTable> GlyphTable::Shared(const QFont& font) {
  static std::vector<std::shared_ptr<const GlyphTable>> kept;
  for (const auto& table : kept)
    if (table->Font() == font) return table;
  if (kept.size() >= 16) kept.erase(kept.begin());
  return kept.emplace_back(std::make_shared<const GlyphTable>(font));
}

namespace {

// A line in which every pair of the given characters stands once (a de Bruijn
// sequence of order two, its first character repeated at its end).
QString EveryPair(const QString& alphabet) {
  const int k = static_cast<int>(alphabet.size());
  std::vector<int> a(3, 0);
  QString line;
  const std::function<void(int, int)> extend = [&](int t, int p) {
    if (t > 2) {
      if (2 % p == 0)
        for (int i = 1; i <= p; ++i) line.append(alphabet[a[static_cast<std::size_t>(i)]]);
      return;
    }
    a[static_cast<std::size_t>(t)] = a[static_cast<std::size_t>(t - p)];
    extend(t + 1, p);
    for (int j = a[static_cast<std::size_t>(t - p)] + 1; j < k; ++j) {
      a[static_cast<std::size_t>(t)] = j;
      extend(t + 1, t);
    }
  };
  extend(1, 1);
  if (!line.isEmpty()) line.append(line[0]);
  return line;
}

}  // namespace

// The pairs of the characters calls and figures are made of, and of the
// ellipsis that cuts them, are measured together, laid out once in a line
// that holds each of them; a text of other characters has its pairs measured
// as it comes.
void GlyphTable::MeasureCallPairs() {
  static const QString kCalls = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/ ");
  static const QString kPairs = EveryPair(kCalls), kCutPairs = EveryPair(kCalls + QChar(kEllipsis));
  for (QChar c : kCalls)
    if (!Has(c.unicode())) return;
  if (!Has(kEllipsis) || !KeepPairsOf(kCutPairs)) KeepPairsOf(kPairs);
}

bool GlyphTable::KeepPairsOf(const QString& line) const {
  QTextLayout layout(line, font_);
  layout.beginLayout();
  QTextLine laid = layout.createLine();
  laid.setLineWidth(1e9);
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() != 1) return false;
  const QList<quint32> glyphs = runs[0].glyphIndexes();
  const QList<QPointF> positions = runs[0].positions();
  if (glyphs.size() != line.size() || positions.size() != line.size()) return false;
  for (qsizetype i = 0; i < line.size(); ++i)
    if (glyphs[i] != glyphs_[static_cast<std::size_t>(Slot(line[i].unicode()))]) return false;  // shaped into other glyphs
  for (qsizetype i = 0; i + 1 < line.size(); ++i) {
    const char16_t left = line[i].unicode(), right = line[i + 1].unicode();
    const qreal apart = positions[i + 1].x() - positions[i].x() - Advance(left);
    Pair(left, right) = static_cast<qint16>(qRound(apart * 64));
  }
  return true;
}

int GlyphTable::Kerning(char16_t left, char16_t right) const {
  qint16& k = Pair(left, right);
  if (k == kUnknown) {
    const QChar pair[] = {QChar(left), QChar(right)};
    if (!KeepPairsOf(QString(pair, 2))) k = kJoined;
  }
  return k;
}

template <typename Text>
bool GlyphTable::MeasurePairs(const Text& text) const {
  const std::size_t size = static_cast<std::size_t>(text.size());
  bool known = true;
  for (std::size_t i = 1; i < size && known; ++i) {
    const qint16 k = Pair(Code(text[i - 1]), Code(text[i]));
    if (k == kJoined) return false;
    known = k != kUnknown;
  }
  if (!known) {
    // The new pairs are measured in one layout of the text; a text with a pair
    // the font joins has its pairs measured one by one.
    QString line(static_cast<qsizetype>(size), Qt::Uninitialized);
    for (std::size_t i = 0; i < size; ++i) line[static_cast<qsizetype>(i)] = QChar(Code(text[i]));
    if (!KeepPairsOf(line))
      for (std::size_t i = 1; i < size; ++i) Kerning(Code(text[i - 1]), Code(text[i]));
    for (std::size_t i = 1; i < size; ++i)
      if (Pair(Code(text[i - 1]), Code(text[i])) == kJoined) return false;
  }
  return true;
}

template <typename Text>
qreal GlyphTable::WidthOf(const Text& text) const {
  for (auto c : text)
    if (!Has(Code(c))) return -1;
  if (!MeasurePairs(text)) return -1;
  qreal width = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(text.size()); ++i) {
    const char16_t c = Code(text[i]);
    width += Advance(c);
    if (i > 0) width += Pair(Code(text[i - 1]), c) / 64.0;  // measured above
  }
  return width;
}

template <typename Text>
bool GlyphTable::DrawOf(QPainter& painter, const QPointF& origin, const Text& text) const {
  if (text.empty()) return true;
  for (auto c : text)
    if (!Has(Code(c))) return false;
  if (!MeasurePairs(text)) return false;
  QVarLengthArray<quint32, 32> glyphs;
  QVarLengthArray<QPointF, 32> positions;
  qreal x = 0;
  for (std::size_t n = 0; n < static_cast<std::size_t>(text.size()); ++n) {
    const char16_t c = Code(text[n]);
    if (n > 0) x += Pair(Code(text[n - 1]), c) / 64.0;  // measured above
    glyphs.append(glyphs_[static_cast<std::size_t>(Slot(c))]);
    positions.append(QPointF(x, 0));
    x += Advance(c);
  }
  QGlyphRun run;
  run.setRawFont(raw_);
  run.setRawData(glyphs.constData(), positions.constData(), static_cast<int>(glyphs.size()));
  painter.drawGlyphRun(origin, run);
  return true;
}

bool GlyphTable::DrawElided(QPainter& painter, const QPointF& origin, std::string_view text, int width) const {
  const qreal whole = WidthOf(text);
  if (whole < 0) return false;
  if (whole <= width) return DrawOf(painter, origin, text);
  // The ellipsis of the font, or three dots where it has none; the text is
  // cut before the character that reaches the room left for it, measured
  // with the kerning it has within the whole text.
  std::u16string_view ellipsis = u"\u2026";
  if (!Has(kEllipsis)) ellipsis = u"...";
  if (!Has(ellipsis[0])) return false;
  const qreal available = width - Advance(ellipsis[0]) * static_cast<qreal>(ellipsis.size());
  if (available < 0) return true;  // not even the ellipsis fits
  qreal current = 0;
  std::size_t pos = 0, next = 0;
  do {
    pos = next++;
    current += Advance(Code(text[pos]));
    if (next < text.size()) current += Kerning(Code(text[pos]), Code(text[next])) / 64.0;
  } while (next < text.size() && current < available);
  QVarLengthArray<char16_t, 32> cut;
  for (std::size_t i = 0; i < pos; ++i) cut.append(Code(text[i]));
  for (char16_t c : ellipsis) cut.append(c);
  return DrawOf(painter, origin, std::u16string_view(cut.constData(), static_cast<std::size_t>(cut.size())));
}

template qreal GlyphTable::WidthOf(const QStringView&) const;
template qreal GlyphTable::WidthOf(const std::string_view&) const;
template bool GlyphTable::DrawOf(QPainter&, const QPointF&, const QStringView&) const;
template bool GlyphTable::DrawOf(QPainter&, const QPointF&, const std::string_view&) const;
template bool GlyphTable::DrawOf(QPainter&, const QPointF&, const std::u16string_view&) const;

}  // namespace quorva
