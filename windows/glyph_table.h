#pragma once
// Short lines of plain text (calls, marks, figures) drawn while the operator
// types: a line of printable ASCII is drawn as one run of glyphs looked up
// once per font, without laying the text out (itemising and shaping it) at
// every paint. Pairs are kerned as text is; a text with a pair the font joins
// into one glyph (a ligature such as "fi") is left to the caller.
// The run looks exactly as Qt's text only where the glyphs are smoothed in
// grey on whole device pixels, as the Fusion style draws item text: with
// sub-pixel smoothing of the font (fontconfig's or the X resources' rgba), at
// a device scale other than 1 and under another style, Draw draws nothing
// and leaves the text to the caller's QPainter::drawText.
#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QStringView>
#include <array>
#include <climits>
#include <memory>
#include <string_view>
#include <vector>

class QPainter;

namespace quorva {

class GlyphTable {
 public:
  explicit GlyphTable(const QFont& font = {});
  // The table of a font, made once for all the widgets that draw in it (the
  // few fonts last asked for are kept).
  static std::shared_ptr<const GlyphTable> Shared(const QFont& font);

  const QFont& Font() const { return font_; }
  // The width of the text drawn by Draw; -1 when it has a character the table
  // lacks (outside printable ASCII and the ellipsis, or not in the font) or a
  // pair the font joins.
  qreal Width(QStringView text) const { return WidthOf(text); }
  qreal Width(std::string_view utf8) const { return WidthOf(utf8); }
  // Draws the text with its baseline starting at origin, in the painter's pen;
  // false, with nothing drawn, when it has a character the table lacks or a
  // pair the font joins, or when the painter is not one the runs draw for
  // (DrawsFor).
  bool Draw(QPainter& painter, const QPointF& origin, QStringView text) const { return DrawOf(painter, origin, text); }
  bool Draw(QPainter& painter, const QPointF& origin, std::string_view utf8) const {
    return DrawOf(painter, origin, utf8);
  }
  // Draws the text cut to width as text cut at its right end with an ellipsis
  // is drawn (QFontMetrics::elidedText): whole where it fits.
  bool DrawElided(QPainter& painter, const QPointF& origin, std::string_view utf8, int width) const;
  // Whether runs drawn with the painter look as its text: the font smoothed
  // in grey, a device of scale 1, the Fusion style.
  bool DrawsFor(const QPainter& painter) const;
  // Whether fontconfig or the X resources smooth the font by sub-pixels.
  static bool SmoothedBySubpixels(const QFont& font);

 private:
  static constexpr char16_t kFirst = 0x20, kLast = 0x7E, kEllipsis = 0x2026;
  // Printable ASCII, then the ellipsis.
  static constexpr std::size_t kSlots = kLast - kFirst + 2;
  static constexpr int kNone = -1;
  static int Slot(char16_t c) {
    if (c >= kFirst && c <= kLast) return c - kFirst;
    return c == kEllipsis ? static_cast<int>(kSlots) - 1 : kNone;
  }
  // Bytes of UTF-8 at or above 0x80 are never in the table.
  static char16_t Code(QChar c) { return c.unicode(); }
  static char16_t Code(char16_t c) { return c; }
  static char16_t Code(char c) { return static_cast<unsigned char>(c) < 0x80 ? static_cast<unsigned char>(c) : 0; }
  bool Has(char16_t c) const {
    const int slot = Slot(c);
    return slot != kNone && glyphs_[static_cast<std::size_t>(slot)] != 0;
  }
  qreal Advance(char16_t c) const { return advances_[static_cast<std::size_t>(Slot(c))]; }
  template <typename Text>
  qreal WidthOf(const Text& text) const;
  template <typename Text>
  bool DrawOf(QPainter& painter, const QPointF& origin, const Text& text) const;
  // The kerning between two characters of the table, in the text's own units
  // (1/64 pixel); kJoined for a pair the font draws as other glyphs.
  int Kerning(char16_t left, char16_t right) const;
  qint16& Pair(char16_t left, char16_t right) const {
    return kerning_[static_cast<std::size_t>(Slot(left)) * kSlots + static_cast<std::size_t>(Slot(right))];
  }
  // Measures the pairs of the text not measured yet, all in one layout of the
  // text where it is drawn as the table's glyphs; false when it has a pair
  // the font joins.
  template <typename Text>
  bool MeasurePairs(const Text& text) const;
  // The pairs of a line laid out as text, when it is drawn as the table's
  // glyphs, one per character; false, with nothing kept, otherwise.
  bool KeepPairsOf(const QString& line) const;
  void MeasureCallPairs();

  static constexpr qint16 kUnknown = INT16_MIN, kJoined = INT16_MIN + 1;
  QFont font_;
  QRawFont raw_;
  std::array<quint32, kSlots> glyphs_{};  // 0: not in the font
  std::array<qreal, kSlots> advances_{};
  mutable std::vector<qint16> kerning_ = std::vector<qint16>(kSlots * kSlots, kUnknown);  // measured as they come
  bool subpixels_ = false;  // the font is smoothed by sub-pixels here
};

}  // namespace quorva
