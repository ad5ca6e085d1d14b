#include "windows/glyph_table.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QStyle>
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

// Where glyph runs would not look as Qt's text (sub-pixel smoothing of the
// font, a device scale other than 1, a style other than Fusion) the table
// draws nothing and leaves the text to the caller's drawText; the width stays.
TEST(GlyphTableTest, WhereRunsWouldLookOtherwiseTheTextIsLeftToQt) {
  test::App();
  ASSERT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
  const QFont font = QApplication::font();
  const QString call = QStringLiteral("DL1XYZ");
  const auto draws = [&](const GlyphTable& table, qreal scale) {
    QImage image(200, 40, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    const bool drawn = table.Draw(p, QPointF(3, 25), call);
    p.end();
    QImage blank(image.size(), image.format());
    blank.setDevicePixelRatio(scale);
    blank.fill(Qt::white);
    EXPECT_EQ(drawn, image != blank) << "drawn only when it says so";
    EXPECT_NEAR(table.Width(call), QFontMetricsF(font).horizontalAdvance(call), 0.01);
    return drawn;
  };
  EXPECT_FALSE(GlyphTable::SmoothedBySubpixels(font));
  EXPECT_TRUE(draws(GlyphTable(font), 1));
  EXPECT_FALSE(draws(GlyphTable(font), 2));
  EXPECT_FALSE(draws(GlyphTable(font), 1.5));
  {
    QApplication::setStyle(QStringLiteral("Windows"));
    EXPECT_FALSE(draws(GlyphTable(font), 1));
    QApplication::setStyle(QStringLiteral("Fusion"));
  }
  // fontconfig told to smooth by sub-pixels, as a desktop set to "rgba=rgb".
  FcConfig* before = ::FcConfigReference(nullptr);
  FcConfig* rgb = ::FcConfigCreate();
  const char* conf = R"(<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>
      <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
      <match target="font"><edit name="rgba" mode="assign"><const>rgb</const></edit></match></fontconfig>)";
  ASSERT_TRUE(::FcConfigParseAndLoadFromMemory(rgb, reinterpret_cast<const FcChar8*>(conf), FcTrue));
  ASSERT_TRUE(::FcConfigBuildFonts(rgb));
  ::FcConfigSetCurrent(rgb);
  ::FcConfigDestroy(rgb);
  const bool smoothed = GlyphTable::SmoothedBySubpixels(font);
  const bool drawn = draws(GlyphTable(font), 1);
  ::FcConfigSetCurrent(before);
  ::FcConfigDestroy(before);
  EXPECT_TRUE(smoothed);
  EXPECT_FALSE(drawn);
}

}  // namespace
}  // namespace quorva
