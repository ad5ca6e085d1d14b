#pragma once
// A label for short values that change while the operator types (country,
// zones, sun times, the clock). A line of plain ASCII is painted from a glyph
// table kept per font, in the place and colours the style's text drawing
// gives it, without laying the text out at every paint; anything else (rich
// text, a pixmap, wrapping, a mnemonic, a selectable text, other characters,
// another style) is painted by QLabel itself.
#include <QLabel>
#include <memory>

#include "windows/glyph_table.h"

namespace quorva {

class GlyphLabel : public QLabel {
  Q_OBJECT
 public:
  explicit GlyphLabel(QWidget* parent = nullptr) : QLabel(parent) {}
  explicit GlyphLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}
  ~GlyphLabel() override;

  // The width of a line of the text in the label's font, as its glyphs are
  // drawn; -1 for a text they cannot draw.
  qreal TextWidth(QStringView text) const;
  // Whether the text shown now is painted from the glyph table.
  bool PaintsFromGlyphs() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // What the fast path needs of the font and the style, found once per font.
  struct Look {
    std::shared_ptr<const GlyphTable> Glyphs;
    qreal Ascent = 0;
    qreal Height = 0;  // of a line: ascent and descent
    int HalfX = 0;     // half the width of an 'x': the indent a framed label takes
    bool Drawable = false;  // the style and the font are ones the glyphs are drawn for
  };
  const Look& Current() const;
  // The text's place: its rectangle as QLabel gives it to the style, and the
  // width of the line; false when QLabel paints the text itself.
  bool Plain(const QString& text, QRect& rect, int& align, qreal& width) const;

  mutable std::unique_ptr<Look> look_;
};

}  // namespace quorva
