#include "windows/glyph_table.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QVarLengthArray>
#include <QWidget>
#include <functional>
#include <string>

#include <X11/Xlib.h>  // after Qt's headers: its macros clash with Qt's names

namespace quorva {

GlyphTable::GlyphTable(const QFont& font)
    : font_(font), raw_(QRawFont::fromFont(font)), subpixels_(SmoothedBySubpixels(font)) {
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

bool GlyphTable::DrawsFor(const QPainter& painter) const {
  if (subpixels_) return false;
  const QPaintDevice* device = painter.device();
  if (!device || device->devicePixelRatio() != 1.0) return false;
  // The style of the widget painted, or the application's.
  const QStyle* style = device->devType() == QInternal::Widget ? static_cast<const QWidget*>(device)->style()
                                                               : QApplication::style();
  return style && style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

namespace {

bool SubpixelRgba(int rgba) {
  return rgba == FC_RGBA_RGB || rgba == FC_RGBA_BGR || rgba == FC_RGBA_VRGB || rgba == FC_RGBA_VBGR;
}

// Xft.rgba of the X server's resources, which Qt's xcb platform reads as the
// desktop's choice; empty without X.
std::string XftRgba() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->display()) return {};
  const char* resources = ::XResourceManagerString(x11->display());
  if (!resources) return {};
  for (const QByteArray& line : QByteArray(resources).split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed() == "Xft.rgba") return line.mid(colon + 1).trimmed().toStdString();
  }
  return {};
}

}  // namespace

bool GlyphTable::SmoothedBySubpixels(const QFont& font) {
  if (font.styleStrategy() & (QFont::NoAntialias | QFont::NoSubpixelAntialias)) return false;
  if (const std::string xft = XftRgba(); !xft.empty() && xft != "none" && xft != "unknown") return true;
  // The font as fontconfig matches it for Qt, with the settings of its rules.
  const QFontInfo info(font);
  FcPattern* pattern = ::FcPatternCreate();
  if (!pattern) return false;
  const QByteArray family = info.family().toUtf8();
  ::FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
  ::FcPatternAddDouble(pattern, FC_PIXEL_SIZE, info.pixelSize());
  ::FcPatternAddInteger(pattern, FC_WEIGHT, ::FcWeightFromOpenType(info.weight()));
  ::FcPatternAddInteger(pattern, FC_SLANT, info.italic() ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  ::FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  ::FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = ::FcFontMatch(nullptr, pattern, &result);
  ::FcPatternDestroy(pattern);
  if (!match) return false;
  int rgba = FC_RGBA_UNKNOWN;
  FcBool antialias = FcTrue;
  ::FcPatternGetInteger(match, FC_RGBA, 0, &rgba);
  ::FcPatternGetBool(match, FC_ANTIALIAS, 0, &antialias);
  ::FcPatternDestroy(match);
  return antialias && SubpixelRgba(rgba);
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
  if (!DrawsFor(painter)) return false;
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
  if (!DrawsFor(painter)) return false;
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
