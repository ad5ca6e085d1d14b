// Window places kept in the settings files come back on the screen.
#include "windows/form_persist.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "engine/temp_dir.h"
#include "qt_app.h"

namespace quorva {
namespace {

// Worked cases: a 400x300 window at 1700,900 on a 1920x1080 screen ends at 2100,1200. It is pulled
// back to 1920-400=1520 and 1080-300=780. At 1800 across two screens, 280 of its 400 pixels lie on
// the second screen, so it is placed there at 1920. At 1700, most of it lies on the first screen,
// so it goes to 1520.
TEST(FormPersist, AStoredPlaceIsMovedJustFarEnoughToLieOnAScreen) {
  const QList<QRect> one{QRect(0, 0, 1920, 1080)};
  const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  const struct {
    const char* what;
    QRect stored;
    const QList<QRect>& screens;
    QPoint placed;
  } cases[] = {
      {"on the screen", QRect(100, 50, 400, 300), one, QPoint(100, 50)},
      {"a pixel off the left", QRect(-1, 0, 400, 300), one, QPoint(0, 0)},
      {"off the top left corner", QRect(-8, -8, 400, 300), one, QPoint(0, 0)},
      {"over the right edge", QRect(1700, 900, 400, 300), one, QPoint(1520, 780)},
      {"far beyond every screen", QRect(5000, 3000, 400, 300), one, QPoint(1520, 780)},
      {"larger than the screen", QRect(-50, -50, 2500, 1500), one, QPoint(0, 0)},
      {"mostly on the second screen", QRect(1800, 100, 400, 300), two, QPoint(1920, 100)},
      {"mostly on the first screen", QRect(1700, 100, 400, 300), two, QPoint(1520, 100)},
      {"below the second screen", QRect(2000, 1100, 400, 300), two, QPoint(2000, 724)},
  };
  // Only the placed top-left corner is compared; each case's text names the failing case.
  for (const auto& c : cases) EXPECT_EQ(PlaceOnScreen(c.stored, c.screens), c.placed) << c.what;
}

TEST(FormPersist, AWindowStoredPartlyOffTheScreenComesBackOnIt) {
  test::App();
  test::TempDir dir;
  IniFile ini(dir.File("quorva.ini"));
  QWidget w;
  w.setObjectName("SomeWin");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The stored left edge is one pixel outside the available area, so restoring must move it in;
  // the top is inside and must be kept.
  ASSERT_TRUE(ini.WriteInteger("SomeWin", "Left", screen.left() - 1));
  ASSERT_TRUE(ini.WriteInteger("SomeWin", "Top", screen.top() + 20));
  ASSERT_TRUE(ini.WriteInteger("SomeWin", "Width", 200));
  ASSERT_TRUE(ini.WriteInteger("SomeWin", "Height", 100));
  // The widget is first moved elsewhere so that the result cannot come from its own earlier
  // position.
  w.move(screen.left() + 300, screen.top() + 300);
  RestoreFormPlacement(ini, w, kPlacePosition | kPlaceSize);
  EXPECT_EQ(w.pos(), QPoint(screen.left(), screen.top() + 20));
  EXPECT_EQ(w.size(), QSize(200, 100));
}

}  // namespace
}  // namespace quorva
