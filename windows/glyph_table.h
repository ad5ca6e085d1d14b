#pragma once
// Short lines of plain text (calls, marks, figures) drawn while the operator
// types: a line of printable ASCII is drawn from glyphs looked up once per
// font, without laying the text out (itemising and shaping it) at every paint.
// Pairs are kerned as text is, each pair measured the first time it is drawn.
#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QStringView>
#include <array>
#include <climits>
#include <string_view>
#include <vector>

class QPainter;

namespace quorva {

class GlyphTable {
 public:
  explicit GlyphTable(const QFont& font = {});

  const QFont& Font() const { return font_; }
  // The width of the text drawn by Draw; -1 when it has a character the table
  // lacks (outside printable ASCII, or not in the font).
  qreal Width(QStringView text) const { return WidthOf(text); }
  qreal Width(std::string_view utf8) const { return WidthOf(utf8); }
  // Draws the text with its baseline starting at origin, in the painter's pen;
  // false, with nothing drawn, when it has a character the table lacks.
  bool Draw(QPainter& painter, const QPointF& origin, QStringView text) const { return DrawOf(painter, origin, text); }
  bool Draw(QPainter& painter, const QPointF& origin, std::string_view utf8) const {
    return DrawOf(painter, origin, utf8);
  }

 private:
  static constexpr char16_t kFirst = 0x20, kLast = 0x7E;
  static constexpr std::size_t kSize = kLast - kFirst + 1;
  // Bytes of UTF-8 at or above 0x80 are never in the table.
  static char16_t Code(QChar c) { return c.unicode(); }
  static char16_t Code(char c) { return static_cast<unsigned char>(c); }
  bool Has(char16_t c) const { return c >= kFirst && c <= kLast && glyphs_[c - kFirst] != 0; }
  template <typename Text>
  qreal WidthOf(const Text& text) const;
  template <typename Text>
  bool DrawOf(QPainter& painter, const QPointF& origin, const Text& text) const;

  // The kerning between two characters of the table, in the text's own units
  // (1/64 pixel).
  int Kerning(char16_t left, char16_t right) const;
  void MeasureCallPairs();

  static constexpr qint16 kUnknown = INT16_MIN;
  QFont font_;
  QRawFont raw_;
  mutable std::vector<qint16> kerning_;  // kSize * kSize pairs, kUnknown until measured
  std::array<quint32, kSize> glyphs_{};  // 0: not in the font
  std::array<qreal, kSize> advances_{};
};

}  // namespace quorva
