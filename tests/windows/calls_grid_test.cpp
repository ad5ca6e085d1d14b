// The scroll bar of the "Calls" grid: it keeps the pictures of the looks it
// has shown, and every picture is the one a plain bar shows in its place.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "qt_app.h"
#include "windows/calls_grid.h"

using namespace quorva;
using namespace quorva::test;

namespace {

// Fusion, telling how often it drew the watched bar.
struct CountingStyle : QProxyStyle {
  CountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    if (control == CC_ScrollBar && widget == watched) ++draws;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }
  const QWidget* watched = nullptr;
  mutable int draws = 0;
};

std::vector<TCallsGrid::Cell> Calls(std::size_t n) {
  return std::vector<TCallsGrid::Cell>(n, TCallsGrid::Cell{"K1ABC", TCallsGrid::Look::Log});
}

// A plain scroll area beside the grid, its bar kept as the grid's.
struct Plain {
  explicit Plain(QStyle* style) {
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.verticalScrollBar()->setStyle(style);
    area.verticalScrollBar()->setAutoFillBackground(true);
  }
  void Follow(const QScrollBar& bar) {
    QScrollBar& plain = *area.verticalScrollBar();
    plain.setRange(bar.minimum(), bar.maximum());
    plain.setPageStep(bar.pageStep());
    plain.setValue(bar.value());
  }
  QAbstractScrollArea area;
};

class CallsGridBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bar_->setStyle(&style_);
    style_.watched = bar_;
    grid_.resize(3 * TCallsGrid::kCellWidth + 2, 200);
    grid_.SetCells(Calls(600), 3);
    plain_.area.resize(grid_.size());
    grid_.show();
    plain_.area.move(grid_.width() + 20, 0);
    plain_.area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain_.area));
    ASSERT_GT(bar_->height(), 96);  // tall enough for more than one band
  }
  static QImage Shown(QScrollBar* bar) { return bar->grab().toImage(); }

  bool appReady_ = (App(), true);  // before any widget
  CountingStyle style_;
  TCallsGrid grid_;
  QScrollBar* bar_ = grid_.verticalScrollBar();
  Plain plain_{&style_};
};

// Typing goes back and forth between a few looks (the slider at the top, all
// the calls in sight): one shown before is not drawn by the style again.
TEST_F(CallsGridBarTest, ALookShownBeforeIsNotDrawnAgain) {
  const QImage longList = Shown(bar_);
  grid_.SetCells(Calls(6), 3);
  const QImage allFit = Shown(bar_);
  EXPECT_NE(allFit, longList);

  style_.draws = 0;
  grid_.SetCells(Calls(900), 3);  // a longer list: the slider stays as it was at 600
  EXPECT_EQ(Shown(bar_), longList);
  grid_.SetCells(Calls(3), 3);
  EXPECT_EQ(Shown(bar_), allFit);
  EXPECT_EQ(style_.draws, 0);

  plain_.Follow(*bar_);
  EXPECT_EQ(allFit, Shown(plain_.area.verticalScrollBar()));
}

// The bar in each state looks as the plain one in the same state, also after
// it has kept pictures of other states with the slider at the same place.
TEST_F(CallsGridBarTest, EachStateLooksAsInAPlainBar) {
  struct Case {
    const char* name;
    std::function<void(QAbstractScrollArea&)> make, undo;
  };
  // The middle of the slider of an area's bar.
  const auto slider = [](QAbstractScrollArea& a) {
    const QScrollBar* bar = a.verticalScrollBar();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).center();
  };
  const auto leave = [](QAbstractScrollArea& a) { QTest::mouseMove(a.viewport(), a.viewport()->rect().center()); };
  const QPoint downArrow(bar_->width() / 2, bar_->height() - 3);
  const QPoint groove(bar_->width() / 2, bar_->height() - 40);
  const Case cases[] = {
      {"mouse over the slider",
       [&](QAbstractScrollArea& a) { QTest::mouseMove(a.verticalScrollBar(), slider(a)); }, leave},
      {"mouse over the lower arrow",
       [&](QAbstractScrollArea& a) { QTest::mouseMove(a.verticalScrollBar(), downArrow); }, leave},
      {"slider pressed",
       [&](QAbstractScrollArea& a) {
         QTest::mouseMove(a.verticalScrollBar(), slider(a));
         QTest::mousePress(a.verticalScrollBar(), Qt::LeftButton, {}, slider(a));
       },
       [&](QAbstractScrollArea& a) {
         QTest::mouseRelease(a.verticalScrollBar(), Qt::LeftButton, {}, slider(a));
         leave(a);
       }},
      {"groove pressed",
       [&](QAbstractScrollArea& a) {
         QTest::mouseMove(a.verticalScrollBar(), groove);
         QTest::mousePress(a.verticalScrollBar(), Qt::LeftButton, {}, groove);
       },
       [&](QAbstractScrollArea& a) {
         QTest::mouseRelease(a.verticalScrollBar(), Qt::LeftButton, {}, groove);
         leave(a);
       }},
      {"disabled", [](QAbstractScrollArea& a) { a.setEnabled(false); },
       [](QAbstractScrollArea& a) { a.setEnabled(true); }},
      {"other colours",
       [](QAbstractScrollArea& a) {
         QPalette dark = a.palette();
         for (const auto role : {QPalette::Base, QPalette::Window, QPalette::Button})
           dark.setColor(role, QColor(40, 40, 60));
         a.setPalette(dark);
       },
       [](QAbstractScrollArea& a) { a.setPalette(QPalette()); }},
  };
  for (const int value : {0, 57}) {
    bar_->setValue(value);
    plain_.Follow(*bar_);
    const QImage plain = Shown(plain_.area.verticalScrollBar());
    ASSERT_EQ(Shown(bar_), plain) << value;
    for (const Case& c : cases) {
      c.make(grid_);
      const QImage shown = Shown(bar_);
      c.undo(grid_);
      c.make(plain_.area);
      EXPECT_EQ(shown, Shown(plain_.area.verticalScrollBar())) << c.name << " at " << value;
      EXPECT_NE(shown, plain) << c.name << " at " << value;  // the state shows
      c.undo(plain_.area);
      bar_->setValue(value);  // a pressed page moves the slider
      plain_.Follow(*bar_);
      ASSERT_EQ(Shown(bar_), plain) << c.name << " undone at " << value;
    }
  }
}

}  // namespace
