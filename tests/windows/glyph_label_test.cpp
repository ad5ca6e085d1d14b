/*
 * Compares GlyphLabel pixel by pixel with a plain QLabel set up the same way. Painted applies a
 * case's text, fixed size and setup to either label and grabs an image. The tests then require
 * identical images across alignments, frames, margins, fonts, colours, sizes and device pixel
 * ratios. PaintsFromGlyphs tells whether GlyphLabel drew the text itself or left it to QLabel. For
 * texts and setups such as rich text, word wrap or style sheets, the cases expect false, while the
 * picture must still match.
 */
#include "windows/glyph_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <functional>
#include <optional>

#include "qt_app.h"

namespace quorva {
namespace {

// A label painted from glyphs looks exactly as a plain QLabel set up the same
// way; texts the glyphs cannot draw are painted by QLabel.
struct LabelCase {
  const char* name;
  QString text;
  QSize size;
  // An unset value leaves the drawing path unchecked, for texts whose outcome may depend on the
  // font.
  std::optional<bool> fromGlyphs;  // none: either way
  // By default the setup changes nothing, so a case with no setup tests the plain label.
  std::function<void(QLabel&)> setUp = [](QLabel&) {};
};

QImage Painted(QLabel& label, const LabelCase& c) {
  label.setText(c.text);
  label.setFixedSize(c.size);
  // Setup runs after size and text so it can override them. Polishing before the grab makes the
  // style's settings take effect first.
  c.setUp(label);
  label.ensurePolished();
  return label.grab().toImage();
}

QFont Scaled(int points, bool bold) {
  QFont font = QApplication::font();
  // The points are added to the application font's size, so a negative value gives a smaller font.
  font.setPointSize(font.pointSize() + points);
  font.setBold(bold);
  return font;
}

TEST(GlyphLabelTest, LooksExactlyAsAPlainLabel) {
  test::App();
  const auto align = [](Qt::Alignment a) { return [a](QLabel& l) { l.setAlignment(a); }; };
  const std::vector<LabelCase> cases = {
      {"left, centred vertically", "[EU] Fed. Rep. of Germany", {200, 22}, true},
      {"odd height", "DL", {60, 23}, true},
      {"right", "08", {41, 21}, true, align(Qt::AlignRight | Qt::AlignVCenter)},
      {"centred", "05", {37, 22}, true, align(Qt::AlignCenter)},
      {"centred, odd width", "06:12 / 17:55", {101, 19}, true, align(Qt::AlignCenter)},
      {"top left", "K1ZZ/P", {80, 40}, true, align(Qt::AlignLeft | Qt::AlignTop)},
      {"top right", "K1ZZ/P", {80, 40}, true, align(Qt::AlignRight | Qt::AlignTop)},
      {"bottom, centred", "599 14", {81, 40}, true, align(Qt::AlignHCenter | Qt::AlignBottom)},
      {"leading", "ITU", {60, 20}, true, align(Qt::AlignLeading | Qt::AlignVCenter)},
      {"trailing", "ITU", {60, 20}, true, align(Qt::AlignTrailing | Qt::AlignVCenter)},
      {"box frame", "LY2AW", {90, 26}, true, [](QLabel& l) { l.setFrameStyle(QFrame::Box | QFrame::Plain); }},
      {"sunken panel, right", "LY2AW", {90, 26}, true,
       [](QLabel& l) {
         l.setFrameStyle(QFrame::Panel | QFrame::Sunken);
         l.setLineWidth(2);
         l.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
       }},
      {"styled panel, top", "9H1XT/QRP", {110, 30}, true,
       [](QLabel& l) {
         l.setFrameShape(QFrame::StyledPanel);
         l.setAlignment(Qt::AlignLeft | Qt::AlignTop);
       }},
      {"margin", "VA7TAY", {100, 30}, true, [](QLabel& l) { l.setMargin(4); }},
      {"margin and indent, right", "VA7TAY", {100, 30}, true,
       [](QLabel& l) {
         l.setMargin(2);
         l.setIndent(7);
         l.setAlignment(Qt::AlignRight | Qt::AlignTop);
       }},
      {"frame and margin", "VA7TAY", {100, 30}, true,
       [](QLabel& l) {
         l.setFrameStyle(QFrame::Box | QFrame::Plain);
         l.setMargin(1);
       }},
      {"contents margins", "OH2BH", {100, 30}, true, [](QLabel& l) { l.setContentsMargins(3, 5, 2, 1); }},
      {"disabled", "[NA] United States", {160, 22}, true, [](QLabel& l) { l.setEnabled(false); }},
      {"bold", "[AS] Japan", {120, 22}, true, [](QLabel& l) { l.setFont(Scaled(0, true)); }},
      {"large, centred", "14", {50, 31}, true,
       [](QLabel& l) {
         l.setFont(Scaled(6, false));
         l.setAlignment(Qt::AlignCenter);
       }},
      {"small", "12:34:56", {70, 17}, true, [](QLabel& l) { l.setFont(Scaled(-2, false)); }},
      {"colours and background", "DUPE", {70, 22}, true,
       [](QLabel& l) {
         QPalette p = l.palette();
         p.setColor(QPalette::WindowText, QColor(0xC0, 0x10, 0x20));
         p.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xA0));
         l.setPalette(p);
         l.setAutoFillBackground(true);
       }},
      {"too wide for its room", "[NA] United States of America", {60, 22}, true},
      {"too wide, right", "[NA] United States of America", {60, 22}, true, align(Qt::AlignRight | Qt::AlignVCenter)},
      {"too low for its line", "W1AW", {60, 8}, true},
      {"spaces", "  A  B  ", {80, 22}, true, align(Qt::AlignRight | Qt::AlignVCenter)},
      {"pairs a font may join", "[OC] Pacific; Office", {200, 22}, std::nullopt},
      {"empty", "", {60, 22}, true, [](QLabel& l) { l.setFrameStyle(QFrame::Box | QFrame::Plain); }},
      {"not ASCII", QString::fromUtf8("[EU] \xC3\x85land Is."), {120, 22}, false},
      {"rich text", "<b>K1</b>", {60, 22}, false},
      {"word wrap", "a b c", {60, 40}, false, [](QLabel& l) { l.setWordWrap(true); }},
      {"selectable", "K1ABC", {60, 22}, false,
       [](QLabel& l) { l.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
      {"style sheet", "K1ABC", {60, 22}, false, [](QLabel& l) { l.setStyleSheet("color: red;"); }},
      {"letter spacing", "K1ABC", {80, 22}, false,
       [](QLabel& l) {
         QFont font = l.font();
         font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
         l.setFont(font);
         l.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
       }},
      {"small capitals", "Japan", {80, 22}, false,
       [](QLabel& l) {
         QFont font = l.font();
         font.setCapitalization(QFont::SmallCaps);
         l.setFont(font);
       }},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    QLabel plain;
    GlyphLabel glyphs;
    const QImage expected = Painted(plain, c);
    const QImage painted = Painted(glyphs, c);
    // The drawing path is checked only when the case states one.
    if (c.fromGlyphs) {
      EXPECT_EQ(glyphs.PaintsFromGlyphs(), *c.fromGlyphs);
    }
    // A size mismatch stops the whole test, since comparing pixels of different sizes says nothing
    // more.
    ASSERT_EQ(painted.size(), expected.size());
    // QImage equality compares every pixel, so even one off-by-one pixel fails the case.
    EXPECT_TRUE(painted == expected);
  }
}

// A line centred in a room an odd pixel or a fraction wider or narrower than
// itself, cut at its edges too, lands on the pixels QLabel puts it on.
TEST(GlyphLabelTest, ACentredLineLandsOnTheSamePixels) {
  test::App();
  for (const QFont& font : {QApplication::font(), Scaled(3, true)}) {
    for (const QString text : {"[NA] United States of America", "K1ZZ/P", "06:12 / 17:55", "1"}) {
      const int own = QFontMetrics(font).horizontalAdvance(text);
      // Widths run from six below the text's own advance to six above it, at least 1. For an
      // advance of 40, that is 34 to 46. With heights 6, 11, 16, 21 and 26, this gives 65 sizes
      // per text and font.
      for (int width = std::max(1, own - 6); width <= own + 6; ++width) {
        for (int height = 6; height <= 26; height += 5) {
          SCOPED_TRACE(text.toStdString() + " " + std::to_string(width) + "x" + std::to_string(height));
          const LabelCase c{"", text, {width, height}, true, [&font](QLabel& l) {
                              l.setFont(font);
                              l.setAlignment(Qt::AlignCenter);
                            }};
          QLabel plain;
          GlyphLabel glyphs;
          const QImage expected = Painted(plain, c);
          EXPECT_TRUE(Painted(glyphs, c) == expected);
          // Every one of these centred texts must be drawn from glyphs, not left to QLabel.
          EXPECT_TRUE(glyphs.PaintsFromGlyphs());
        }
      }
    }
  }
}

// Drawn at twice the pixels (a high-density screen), both are the same too.
TEST(GlyphLabelTest, LooksAsAPlainLabelAtTwiceThePixels) {
  test::App();
  const auto render = [](QLabel& l) {
    // The image is twice the label's size with ratio 2, and both labels render onto the same white
    // background.
    QImage image(l.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    l.render(&image);
    return image;
  };
  for (const Qt::Alignment align : {Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter), Qt::Alignment(Qt::AlignCenter)}) {
    QLabel plain("[EU] Fed. Rep. of Germany");
    GlyphLabel glyphs(plain.text());
    for (QLabel* l : {static_cast<QLabel*>(&plain), static_cast<QLabel*>(&glyphs)}) {
      l->setFixedSize(181, 23);
      l->setAlignment(align);
    }
    EXPECT_TRUE(render(glyphs) == render(plain));
    QLabel blank;
    blank.setFixedSize(plain.size());
    // A blank label must differ from the plain one, which shows that the text was really drawn at
    // this size.
    EXPECT_FALSE(render(blank) == render(plain));
  }
}

// A new font is the glyphs' font too.
TEST(GlyphLabelTest, ANewFontIsPaintedInIt) {
  test::App();
  QLabel plain("K1ZZ");
  GlyphLabel glyphs("K1ZZ");
  for (QLabel* l : {static_cast<QLabel*>(&plain), static_cast<QLabel*>(&glyphs)}) l->setFixedSize(120, 40);
  EXPECT_TRUE(glyphs.grab().toImage() == plain.grab().toImage());
  for (QLabel* l : {static_cast<QLabel*>(&plain), static_cast<QLabel*>(&glyphs)}) l->setFont(Scaled(8, true));
  // Changing the font keeps the glyph path in use, and the next grab must match the plain label in
  // the new font.
  EXPECT_TRUE(glyphs.PaintsFromGlyphs());
  EXPECT_TRUE(glyphs.grab().toImage() == plain.grab().toImage());
}

}  // namespace
}  // namespace quorva
