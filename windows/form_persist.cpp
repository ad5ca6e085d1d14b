#include "windows/form_persist.h"

#include <QGuiApplication>
#include <QScreen>

#include "engine/numbers.h"

namespace quorva {

namespace {
std::string Section(const QWidget& w) { return w.objectName().toStdString(); }

std::optional<int32_t> Read(const IniFile& ini, const std::string& section, const char* key) {
  if (!ini.ValueExists(section, key)) return std::nullopt;
  return StrToIntStrict(ini.ReadString(section, key));
}
}  // namespace

void RestoreFormPlacement(const IniFile& ini, QWidget& w, int what) {
  const std::string s = Section(w);
  if (s.empty()) return;
  if (what & kPlaceSize) {
    auto width = Read(ini, s, "Width"), height = Read(ini, s, "Height");
    if (width && height && *width > 0 && *height > 0 && *width < 20000 && *height < 20000) w.resize(*width, *height);
  }
  if (what & kPlacePosition) {
    auto left = Read(ini, s, "Left"), top = Read(ini, s, "Top");
    if (left && top) {
      const QPoint at(*left, *top);
      bool onScreen = false;
      for (QScreen* screen : QGuiApplication::screens()) onScreen |= screen->availableGeometry().contains(at);
      if (onScreen) w.move(at);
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
  // A maximized window keeps the size it returns to.
  const QRect normal = w.isMaximized() ? w.normalGeometry() : w.geometry();
  if (what & kPlaceSize) {
    ok &= ini.WriteInteger(s, "Width", normal.width());
    ok &= ini.WriteInteger(s, "Height", normal.height());
  }
  if (what & kPlacePosition) {
    ok &= ini.WriteInteger(s, "Left", w.isMaximized() ? normal.x() : w.x());
    ok &= ini.WriteInteger(s, "Top", w.isMaximized() ? normal.y() : w.y());
  }
  if (what & kPlaceState) ok &= ini.WriteInteger(s, "State", w.isMaximized() ? 2 : 0);
  return ok;
}

}  // namespace quorva
