#pragma once
// Short lines of plain text (calls, marks, figures) drawn while the operator
// types: a line of printable ASCII is drawn from glyphs looked up once per
// font, without laying the text out (itemising and shaping it) at every paint.
// Pairs are kerned as text is; a text with a pair the font joins into one
// glyph (a ligature such as "fi") is left to the caller.
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRawFont>
#include <QRgb>
#include <QStringView>
#include <array>
#include <climits>
#include <memory>
#include <string_view>
#include <unordered_map>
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
  // pair the font joins.
  bool Draw(QPainter& painter, const QPointF& origin, QStringView text) const { return DrawOf(painter, origin, text); }
  bool Draw(QPainter& painter, const QPointF& origin, std::string_view utf8) const {
    return DrawOf(painter, origin, utf8);
  }
  // Draws the text cut to width as text cut at its right end with an ellipsis
  // is drawn (QFontMetrics::elidedText): whole where it fits.
  bool DrawElided(QPainter& painter, const QPointF& origin, std::string_view utf8, int width) const;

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

  // A glyph as the paint engine draws it in one colour at one fraction of a
  // pixel, kept as a picture: drawn again, it is copied onto the target, which
  // blends it exactly as the glyph itself would be blended, at a fraction of
  // the cost of looking the glyph up and blending it through the font engine.
  struct Sprite {
    QImage picture;  // null: nothing to draw (a space)
    QPoint offset;   // of the picture from the whole pixel the glyph is placed at
    bool usable = true;
  };
  struct SpriteKey {
    quint32 glyph;
    QRgb colour;
    quint16 place;  // the fractions of a pixel (1/64) across and down, the text hints
    bool operator==(const SpriteKey&) const = default;
  };
  struct SpriteHash {
    std::size_t operator()(const SpriteKey& k) const {
      return (std::size_t{k.glyph} * 0x9E3779B97F4A7C15ull) ^ (std::size_t{k.colour} * 0xC2B2AE3D27D4EB4Full) ^ k.place;
    }
  };
  static constexpr std::size_t kMostSprites = 8192;
  const Sprite& SpriteOf(quint32 glyph, int across, int down, QRgb colour, int hints) const;
  // The glyph drawn alone on a transparent picture with margin pixels of room
  // around its box, placed at the fraction of a pixel; at is where the whole
  // pixel the glyph is placed at lies in the picture.
  QImage Rendered(quint32 glyph, int across, int down, QRgb colour, int hints, int margin, QPoint* at) const;
  // The font engine draws a glyph alike at some fractions of a pixel across:
  // for each fraction (1/64), the first fraction drawn alike. Found once per
  // set of text hints by drawing glyphs at every fraction.
  const std::array<quint8, 64>& Fractions(int hints) const;
  // Draws the glyphs from their pictures where the painter draws straight
  // onto pixels in whole-pixel steps with a plain colour; false, with nothing
  // drawn, otherwise.
  bool DrawSprites(QPainter& painter, const QPointF& origin, const quint32* glyphs, const QPointF* positions,
                   int count) const;

  static constexpr qint16 kUnknown = INT16_MIN, kJoined = INT16_MIN + 1;
  QFont font_;
  QRawFont raw_;
  std::array<quint32, kSlots> glyphs_{};  // 0: not in the font
  std::array<qreal, kSlots> advances_{};
  mutable std::vector<qint16> kerning_ = std::vector<qint16>(kSlots * kSlots, kUnknown);  // measured as they come
  mutable std::unordered_map<SpriteKey, Sprite, SpriteHash> sprites_;
  mutable std::array<std::unique_ptr<std::array<quint8, 64>>, 4> fractions_;
};

}  // namespace quorva
