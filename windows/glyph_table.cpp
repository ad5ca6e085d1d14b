#include "windows/glyph_table.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>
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
  if (DrawSprites(painter, origin, glyphs.constData(), positions.constData(), static_cast<int>(glyphs.size())))
    return true;
  QGlyphRun run;
  run.setRawFont(raw_);
  run.setRawData(glyphs.constData(), positions.constData(), static_cast<int>(glyphs.size()));
  painter.drawGlyphRun(origin, run);
  return true;
}

QImage GlyphTable::Rendered(quint32 glyph, int across, int down, QRgb colour, int hints, int margin,
                            QPoint* at) const {
  const QRectF box = raw_.boundingRect(glyph);
  const int left = qFloor(box.left()) - margin, top = qFloor(box.top()) - margin;
  QImage picture(QSize(qCeil(box.right()) - left + margin, qCeil(box.bottom()) - top + margin),
                 QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QGlyphRun run;
  run.setRawFont(raw_);
  const QPointF zero;
  run.setRawData(&glyph, &zero, 1);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, hints & QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing, hints & QPainter::TextAntialiasing);
  p.setPen(QColor::fromRgba(colour));
  p.drawGlyphRun(QPointF(-left + across / 64.0, -top + down / 64.0), run);
  p.end();
  *at = QPoint(-left, -top);
  return picture;
}

const std::array<quint8, 64>& GlyphTable::Fractions(int hints) const {
  std::unique_ptr<std::array<quint8, 64>>& kept = fractions_[static_cast<std::size_t>(hints)];
  if (!kept) {
    kept = std::make_unique<std::array<quint8, 64>>();
    // Where a glyph drawn one 1/64 further looks otherwise, a new step begins;
    // two glyphs, so that one drawn alike by chance merges no steps.
    std::array<bool, 64> step{};
    step[0] = true;
    bool probed = false;
    for (const char16_t probe : {u'W', u'8'}) {
      if (!Has(probe)) continue;
      probed = true;
      QImage before;
      for (int across = 0; across < 64; ++across) {
        QPoint at;
        QImage drawn = Rendered(glyphs_[static_cast<std::size_t>(Slot(probe))], across, 0, qRgb(0, 0, 0), hints, 3, &at);
        if (across > 0 && drawn != before) step[static_cast<std::size_t>(across)] = true;
        before = std::move(drawn);
      }
    }
    quint8 first = 0;
    for (int across = 0; across < 64; ++across) {
      if (!probed || step[static_cast<std::size_t>(across)]) first = static_cast<quint8>(across);
      (*kept)[static_cast<std::size_t>(across)] = first;
    }
  }
  return *kept;
}

const GlyphTable::Sprite& GlyphTable::SpriteOf(quint32 glyph, int across, int down, QRgb colour, int hints) const {
  across = Fractions(hints)[static_cast<std::size_t>(across)];
  const SpriteKey key{glyph, colour, static_cast<quint16>(across | down << 6 | hints << 12)};
  if (auto found = sprites_.find(key); found != sprites_.end()) return found->second;
  // Drawn with room around the box the font gives the glyph; a glyph whose
  // pixels reach the edge of the room is drawn again with more.
  Sprite sprite;
  sprite.usable = false;
  for (const int margin : {3, 16}) {
    QPoint at;
    const QImage picture = Rendered(glyph, across, down, colour, hints, margin, &at);
    const int width = picture.width(), height = picture.height();
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
      for (int x = 0; x < width; ++x)
        if (line[x]) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {  // nothing drawn
      sprite.usable = true;
      break;
    }
    if (x0 == 0 || y0 == 0 || x1 == width - 1 || y1 == height - 1) continue;
    sprite.picture = picture.copy(QRect(QPoint(x0, y0), QPoint(x1, y1)));
    sprite.offset = QPoint(x0, y0) - at;
    sprite.usable = true;
    break;
  }
  return sprites_.emplace(key, std::move(sprite)).first->second;
}

bool GlyphTable::DrawSprites(QPainter& painter, const QPointF& origin, const quint32* glyphs,
                             const QPointF* positions, int count) const {
  // Pictures blend as glyphs do on pixels of 32 bits (as windows and
  // pictures are kept on this system); other targets are left to the engine.
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()) return false;
  const QPaintDevice& target = *engine->paintDevice();
  if (target.devType() == QInternal::Image) {
    const QImage::Format format = static_cast<const QImage&>(target).format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return false;
  } else if (target.devType() != QInternal::Pixmap || target.depth() != 32) {
    return false;
  }
  const QTransform& toDevice = painter.deviceTransform();
  if (toDevice.type() > QTransform::TxTranslate) return false;
  const qreal dx = toDevice.dx(), dy = toDevice.dy();
  if (dx != std::floor(dx) || dy != std::floor(dy)) return false;
  if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0) return false;
  const QPen& pen = painter.pen();
  if (pen.style() == Qt::NoPen || pen.brush().style() != Qt::SolidPattern || !pen.brush().transform().isIdentity())
    return false;
  const QRgb colour = pen.brush().color().rgba();
  if (qAlpha(colour) != 255) return false;
  const int hints = painter.renderHints() & (QPainter::Antialiasing | QPainter::TextAntialiasing);
  if (sprites_.size() + static_cast<std::size_t>(count) > kMostSprites) sprites_.clear();
  // Each glyph lands where the paint engine places it: its position on the
  // device in 1/64 pixel, the whole pixel below it across, the nearest down.
  // A glyph at 0 is placed by other rules: left to the engine.
  QVarLengthArray<std::pair<const Sprite*, QPoint>, 32> placed;
  for (int i = 0; i < count; ++i) {
    const qreal x = origin.x() + positions[i].x() + dx, y = origin.y() + positions[i].y() + dy;
    const qint64 fx = std::llround(std::floor(x * 64 + 0.5)), fy = std::llround(std::floor(y * 64 + 0.5));
    if (fx == 0 || fy == 0 || std::abs(fx) > (1 << 28) || std::abs(fy) > (1 << 28)) return false;
    const Sprite& sprite = SpriteOf(glyphs[i], static_cast<int>(fx & 63), static_cast<int>(fy & 63), colour, hints);
    if (!sprite.usable) return false;
    const QPoint pixel(static_cast<int>(fx >> 6) - static_cast<int>(dx), static_cast<int>(fy >> 6) - static_cast<int>(dy));
    placed.append({&sprite, pixel + sprite.offset});
  }
  // Pictures are copied straight onto the pixels where the clip is one
  // rectangle; a widget painting a few changed cells is clipped to many. The
  // line is then clipped to its own rectangle as well, which leaves one where
  // it lies within one of them.
  const bool pieces = !painter.hasClipping() && engine->systemClip().rectCount() > 1;
  if (pieces) {
    QRect line;
    for (const auto& [sprite, at] : placed) line |= QRect(at, sprite->picture.size());
    painter.save();
    painter.setClipRect(line);
  }
  for (const auto& [sprite, at] : placed)
    if (!sprite->picture.isNull()) painter.drawImage(at, sprite->picture);
  if (pieces) painter.restore();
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
