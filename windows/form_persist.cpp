#include "windows/form_persist.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

#include "engine/numbers.h"

namespace quorva {

namespace {
std::string Section(const QWidget& w) { return w.objectName().toStdString(); }

std::optional<int32_t> Read(const IniFile& ini, const std::string& section, const char* key) {
  if (!ini.ValueExists(section, key)) return std::nullopt;
  return StrToIntStrict(ini.ReadString(section, key));
}
// How far apart a rectangle and a screen are (0 when they overlap).
int64_t Gap(const QRect& r, const QRect& screen) {
  const int64_t dx = std::max<int64_t>({0, int64_t{screen.left()} - r.right(), int64_t{r.left()} - screen.right()});
  const int64_t dy = std::max<int64_t>({0, int64_t{screen.top()} - r.bottom(), int64_t{r.top()} - screen.bottom()});
  return dx * dx + dy * dy;
}
}  // namespace

QPoint PlaceOnScreen(const QRect& stored, const QList<QRect>& screens) {
  if (screens.isEmpty()) return stored.topLeft();
  // The screen that holds most of the window, else the nearest one.
  const QRect* best = nullptr;
  int64_t bestArea = -1, bestGap = 0;
  for (const QRect& screen : screens) {
    const QRect common = screen.intersected(stored);
    const int64_t area = common.isEmpty() ? 0 : int64_t{common.width()} * common.height();
    const int64_t gap = Gap(stored, screen);
    if (!best || area > bestArea || (area == bestArea && area == 0 && gap < bestGap)) {
      best = &screen;
      bestArea = area;
      bestGap = gap;
    }
  }
  // Moved in just as far as it must; a window larger than the screen keeps its top left corner on it.
  const QRect& to = *best;
  const int x = std::max(to.left(), std::min(stored.left(), to.right() + 1 - stored.width()));
  const int y = std::max(to.top(), std::min(stored.top(), to.bottom() + 1 - stored.height()));
  return {x, y};
}

void RestoreFormPlacement(const IniFile& ini, QWidget& w, int what) {
  const std::string s = Section(w);
  if (s.empty()) return;
  if (what & kPlaceSize) {
    auto width = Read(ini, s, "Width"), height = Read(ini, s, "Height");
    if (width && height && *width > 0 && *height > 0 && *width < 20000 && *height < 20000) w.resize(*width, *height);
  }
  if (what & kPlacePosition) {
    auto left = Read(ini, s, "Left"), top = Read(ini, s, "Top");
    if (left && top && std::abs(*left) < 100000 && std::abs(*top) < 100000) {
      QList<QRect> screens;
      for (QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->availableGeometry());
      // The frame, once there is one, has to be on the screen too.
      const QRect frame = w.frameGeometry(), client = w.geometry();
      const QMargins m(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                       frame.bottom() - client.bottom());
      const QRect wanted = QRect(QPoint(*left, *top), w.size()).marginsAdded(m);
      const QPoint placed = PlaceOnScreen(wanted, screens) + QPoint(m.left(), m.top());
      w.setGeometry(QRect(placed, w.size()));
    }
  }
  if (what & kPlaceState) {
    auto state = Read(ini, s, "State");
    if (state && *state == 2) w.setWindowState(w.windowState() | Qt::WindowMaximized);
  }
}

bool StoreFormPlacement(IniFile& ini, const QWidget& w, int what) {
  const std::string s = Section(w);
  if (s.empty()) return false;
  bool ok = true;
  IniFile::Batch batch(ini);  // one save for the place, the size and the state
  // A maximized window keeps the place it returns to.
  const QRect normal = w.isMaximized() ? w.normalGeometry() : w.geometry();
  if (what & kPlaceSize) {
    ok &= ini.WriteInteger(s, "Width", normal.width());
    ok &= ini.WriteInteger(s, "Height", normal.height());
  }
  if (what & kPlacePosition) {
    ok &= ini.WriteInteger(s, "Left", normal.x());
    ok &= ini.WriteInteger(s, "Top", normal.y());
  }
  if (what & kPlaceState) ok &= ini.WriteInteger(s, "State", w.isMaximized() ? 2 : 0);
  return batch.End() && ok;
}

bool HasStoredPlacement(const IniFile& ini, const QWidget& w) {
  const std::string s = Section(w);
  return !s.empty() && ini.ValueExists(s, "Left") && ini.ValueExists(s, "Top");
}

namespace {
class PlacementKeeper final : public QObject {
 public:
  PlacementKeeper(std::function<IniFile*()> ini, QWidget& w, int what)
      : QObject(&w), ini_(std::move(ini)), w_(w), what_(what) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &w_) return false;
    IniFile* ini = ini_ ? ini_() : nullptr;
    if (!ini) return false;
    // Show comes before the window is mapped, Hide after: the place is the
    // one the operator left, not one the window manager picks anew.
    if (event->type() == QEvent::Show) RestoreFormPlacement(*ini, w_, what_);
    if (event->type() == QEvent::Hide && !event->spontaneous()) StoreFormPlacement(*ini, w_, what_);
    return false;
  }

 private:
  std::function<IniFile*()> ini_;
  QWidget& w_;
  int what_;
};
}  // namespace

void KeepFormPlacement(std::function<IniFile*()> ini, QWidget& w, int what) {
  if (IniFile* file = ini ? ini() : nullptr) RestoreFormPlacement(*file, w, what);
  w.installEventFilter(new PlacementKeeper(std::move(ini), w, what));
}

}  // namespace quorva
