#include "windows/glyph_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMovie>
#include <QPainter>
#include <QStyle>

namespace quorva {
namespace {

// Text positions are kept in 1/64 pixel, cut towards zero, when a line is drawn.
qreal InSixtyFourths(qreal x) { return static_cast<int>(x * 64) / 64.0; }

}  // namespace

GlyphLabel::~GlyphLabel() = default;

const GlyphLabel::Look& GlyphLabel::Current() const {
  if (!look_) {
    // The font as the label's screen resolves it, as the painter does.
    const QFont font(this->font(), this);
    look_ = std::make_unique<Look>(Look{GlyphTable::Shared(font)});
    const QFontMetricsF metrics(font);
    look_->Ascent = metrics.ascent();
    look_->Height = metrics.ascent() + metrics.descent();
    look_->HalfX = fontMetrics().horizontalAdvance(u'x') / 2;
    // The style whose item text is the painter's text in the palette's
    // colour, enabled or not; other styles draw it their own way. Spacing and
    // capitals are the text layout's, not the glyphs'.
    look_->Drawable = style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 &&
                      font.letterSpacing() == 0 && font.wordSpacing() == 0 &&
                      font.capitalization() == QFont::MixedCase;
  }
  return *look_;
}

bool GlyphLabel::Plain(const QString& text, QRect& rect, int& align, qreal& width) const {
  // A selectable text is laid out as a document.
  if (wordWrap() || movie() || !pixmap().isNull() ||
      (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) ||
      textFormat() == Qt::RichText || textFormat() == Qt::MarkdownText)
    return false;
  // Auto text with a tag may be rich; '&' may be a mnemonic.
  if (text.contains(u'<') || text.contains(u'&')) return false;
  const Look& look = Current();
  if (!look.Drawable) return false;
  width = look.Glyphs->Width(text);
  if (width < 0) return false;
  // Printable ASCII runs left to right.
  align = static_cast<int>(QStyle::visualAlignment(Qt::LeftToRight, alignment()));
  if (align & (Qt::AlignJustify | Qt::AlignBaseline)) return false;
  // QLabel's rectangle for its text: the contents, less the margin and the indent.
  rect = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  int indent = this->indent();
  if (indent < 0 && frameWidth()) indent = look.HalfX - margin();
  if (indent > 0) {
    if (align & Qt::AlignLeft) rect.setLeft(rect.left() + indent);
    if (align & Qt::AlignRight) rect.setRight(rect.right() - indent);
    if (align & Qt::AlignTop) rect.setTop(rect.top() + indent);
    if (align & Qt::AlignBottom) rect.setBottom(rect.bottom() - indent);
  }
  return true;
}

qreal GlyphLabel::TextWidth(QStringView text) const { return Current().Glyphs->Width(text); }

bool GlyphLabel::PaintsFromGlyphs() const {
  QRect rect;
  int align = 0;
  qreal width = 0;
  return Plain(text(), rect, align, width);
}

void GlyphLabel::paintEvent(QPaintEvent* event) {
  const QString text = this->text();
  QRect rect;
  int align = 0;
  qreal width = 0;
  if (!Plain(text, rect, align, width)) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  if (frameShape() != QFrame::NoFrame) drawFrame(&painter);
  if (text.isEmpty()) return;
  const Look& look = Current();
  // Where the style's drawText puts one line in the rectangle.
  const QRectF r(rect);
  qreal x = 0;
  qreal y = 0;
  if (align & Qt::AlignBottom)
    y = r.height() - look.Height;
  else if (align & Qt::AlignVCenter)
    y = (r.height() - look.Height) / 2;
  if (align & Qt::AlignRight)
    x = r.width() - width;
  else if (align & Qt::AlignHCenter)
    x = (r.width() - width) / 2;
  // A line that does not fit is cut at the rectangle.
  if (!r.contains(QRectF(r.x() + x, r.y() + y, width, look.Height))) painter.setClipRect(r, Qt::IntersectClip);
  painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
  const QPointF origin(InSixtyFourths(r.x() + x), InSixtyFourths(r.y() + y) + look.Ascent);
  look.Glyphs->Draw(painter, origin, text);
}

void GlyphLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) look_.reset();
  QLabel::changeEvent(event);
}

}  // namespace quorva
