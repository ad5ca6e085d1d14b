#include "windows/glyph_table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <functional>

#include "qt_app.h"

namespace quorva {
namespace {

QImage Drawn(const QFont& font, const std::function<void(QPainter&, QPointF)>& draw) {
  QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(QColor(0x20, 0x40, 0xA0));
  draw(painter, QPointF(3, 25));
  return image;
}

// A call drawn from the table looks as the same call drawn as text, kerned
// pairs too, in the
// fonts the windows use; its width is the text's.
TEST(GlyphTableTest, ACallLooksAsTheSameCallDrawnAsText) {
  test::App();
  QFont plain = QApplication::font();
  QFont bold = plain;
  bold.setBold(true);
  QFont large = plain;
  large.setPointSize(plain.pointSize() + 5);
  for (const QFont& font : {plain, bold, large}) {
    const GlyphTable table(font);
    for (const QString text : {"DL1XYZ", "K1ZZ/P", "9H1XT/QRP", "VA7TAY", "LY2AW", "160 80 40", "599 14"}) {
      SCOPED_TRACE(text.toStdString() + " " + font.toString().toStdString());
      const QImage asText = Drawn(font, [&](QPainter& p, QPointF at) { p.drawText(at, text); });
      const QImage fromTable = Drawn(font, [&](QPainter& p, QPointF at) { EXPECT_TRUE(table.Draw(p, at, text)); });
      EXPECT_TRUE(asText == fromTable);
      const std::string utf8 = text.toStdString();
      EXPECT_TRUE(asText == Drawn(font, [&](QPainter& p, QPointF at) { EXPECT_TRUE(table.Draw(p, at, std::string_view(utf8))); }));
      EXPECT_NEAR(table.Width(text), QFontMetricsF(font).horizontalAdvance(text), 0.01);
    }
  }
}

// A call too wide for its room is cut as text is cut with an ellipsis; one
// that fits is drawn whole.
TEST(GlyphTableTest, ACallTooWideIsCutAsTextIsCut) {
  test::App();
  QFont mono(QStringLiteral("DejaVu Sans Mono"), 10);
  mono.setBold(true);
  for (const QFont& font : {QApplication::font(), mono}) {
    const GlyphTable table(font);
    const QFontMetrics metrics(font);
    for (const QString text : {"BJ8G/XS9A4KS", "VA7TAY/VE8AV", "DL1ABC"})
      for (const int width : {4, 20, 47, 60, 83}) {
        SCOPED_TRACE(text.toStdString() + " " + std::to_string(width) + " " + font.toString().toStdString());
        const std::string utf8 = text.toStdString();
        const QImage asText = Drawn(font, [&](QPainter& p, QPointF at) {
          p.drawText(at, metrics.elidedText(text, Qt::ElideRight, width));
        });
        EXPECT_TRUE(asText == Drawn(font, [&](QPainter& p, QPointF at) { EXPECT_TRUE(table.DrawElided(p, at, utf8, width)); }));
      }
  }
}

// Text the table cannot draw is left to the caller, with nothing drawn.
TEST(GlyphTableTest, TextOutsideTheTableIsLeftToTheCaller) {
  test::App();
  const GlyphTable table(QApplication::font());
  const QString text = QString::fromUtf8("R\xC3\x96""3A");  // a letter with umlaut
  const QImage blank = Drawn(table.Font(), [](QPainter&, QPointF) {});
  const QImage tried = Drawn(table.Font(), [&](QPainter& p, QPointF at) { EXPECT_FALSE(table.Draw(p, at, text)); });
  EXPECT_TRUE(blank == tried);
  EXPECT_EQ(table.Width(text), -1);
  EXPECT_EQ(table.Width(std::string_view("R\xC3\x96""3A")), -1);
  EXPECT_EQ(table.Width(u"\tA"), -1);
  EXPECT_EQ(table.Width(u""), 0);
}

// Words of country names, where a font may join pairs into one glyph ("fi"):
// drawn as the same text is, or left to the caller with nothing drawn; a word
// whose pairs were measured with others' looks the same too.
TEST(GlyphTableTest, PairsTheFontJoinsAreLeftToTheCaller) {
  test::App();
  QFont bold = QApplication::font();
  bold.setBold(true);
  for (const QFont& font : {QApplication::font(), bold}) {
    const GlyphTable table(font);
    const QImage blank = Drawn(font, [](QPainter&, QPointF) {});
    for (const QString text : {"[OC] Pacific", "Office", "fl", "AVAST", "Tahiti", "Cliff", "Pacifica", "Tahitian"}) {
      SCOPED_TRACE(text.toStdString() + " " + font.toString().toStdString());
      bool drawn = false;
      const QImage fromTable = Drawn(font, [&](QPainter& p, QPointF at) { drawn = table.Draw(p, at, text); });
      if (drawn) {
        EXPECT_TRUE(fromTable == Drawn(font, [&](QPainter& p, QPointF at) { p.drawText(at, text); }));
        EXPECT_NEAR(table.Width(text), QFontMetricsF(font).horizontalAdvance(text), 0.01);
      } else {
        EXPECT_TRUE(fromTable == blank);
        EXPECT_EQ(table.Width(text), -1);
      }
    }
  }
}

// Glyphs drawn again and again land on exactly the pixels the font engine
// gives them, at every fraction of a pixel, on a painter moved by whole
// pixels or by part of one, under a clip of several pieces, in any colour,
// on the picture formats windows paint into.
TEST(GlyphTableTest, AtEveryFractionOfAPixelTheEngineDrawsIt) {
  test::App();
  QFont bold = QApplication::font();
  bold.setBold(true);
  struct Place {
    const char* name;
    QPointF moved;  // the painter's translation
    int pieces = 0;  // clipped to two pieces: 1 by the painter, 2 by the window it paints
  };
  const Place places[] = {{"as is", {0, 0}},          {"moved", {7, -3}},         {"moved by a part", {2.3, 0.6}},
                          {"in pieces", {0, 0}, 1},   {"in the window's pieces", {0, 0}, 2},
                          {"moved, in the window's pieces", {5, 2}, 2}};
  const QRegion pieces = QRegion(0, 0, 40, 40) + QRegion(60, 10, 70, 25);
  for (const QFont& font : {QApplication::font(), bold}) {
    const GlyphTable table(font);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
      for (const Place& place : places)
        for (const QColor pen : {QColor(0x20, 0x40, 0xA0), QColor(Qt::red)})
          for (int across = 0; across < 64; across += 3)
            for (const qreal down : {0.0, 0.3, 0.5, 0.8}) {
              const QString text = QStringLiteral("W8AV/DL1XYZ 599");
              const QPointF origin(3 + across / 64.0, 25 + down);
              SCOPED_TRACE(std::string(place.name) + " " + std::to_string(across) + "/64 " + std::to_string(down) +
                           " " + font.toString().toStdString());
              const auto drawn = [&](const std::function<void(QPainter&)>& draw) {
                QImage image(160, 40, format);
                image.fill(QColor(0xE0, 0xE8, 0xD0));
                if (place.pieces == 2) image.paintEngine()->setSystemClip(pieces);
                QPainter p(&image);
                p.translate(place.moved);
                if (place.pieces == 1) p.setClipRegion(pieces);
                p.setPen(pen);
                draw(p);
                return image;
              };
              // The engine's own drawing of the same glyphs at the same places
              // (the layout's runs stand on its first line's baseline).
              QTextLayout layout(text, font);
              layout.beginLayout();
              QTextLine line = layout.createLine();
              line.setLineWidth(1e9);
              layout.endLayout();
              const QImage byEngine = drawn([&](QPainter& p) {
                for (const QGlyphRun& run : layout.glyphRuns()) p.drawGlyphRun(origin - QPointF(0, line.ascent()), run);
              });
              const QImage fromTable = drawn([&](QPainter& p) { EXPECT_TRUE(table.Draw(p, origin, text)); });
              ASSERT_TRUE(fromTable == byEngine);
            }
  }
}

}  // namespace
}  // namespace quorva
