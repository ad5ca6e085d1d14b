// The X11 road of a keystroke for the benchmarks: an Xvfb of the
// benchmark's own and a second X connection that types into a window as the
// operator's keyboard would. Kept apart from the Qt code because Xlib's
// macros (KeyPress, None, Bool) clash with Qt's names.
#pragma once

#include <string>

namespace quorva::x11 {

// Starts Xvfb on a free display the first time (the number in DISPLAY
// afterwards); error() says why not. QUORVA_BENCH_X11_DISPLAY is the first
// number tried (100 by default).
class Server {
 public:
  static Server& Get();
  ~Server();
  const std::string& error() const { return error_; }
  const std::string& display() const { return display_; }
  // Ends Xvfb, if it was started, and waits for it (bounded); also done
  // at exit.
  static void Shutdown();

  // The keyboard: focus to a top-level window and keys typed into it, each
  // pressed and released and flushed: with XTest (libXtst loaded when
  // there) through the server's input to the focused window, else sent to
  // the window with XSendEvent.
  bool Focus(unsigned long window);
  bool Type(unsigned long window, char ch);
  const char* Road() const { return fakeKey_ ? "XTest" : "XSendEvent"; }
  // A key by its keysym (XK_Return, XK_BackSpace, a letter's own code),
  // pressed and released through XTest to whatever window has the focus.
  bool TypeKeysym(unsigned long keysym);

  // The top-level windows of another program, as the operator sees them: the
  // first viewable one whose title is title (or begins with it, with prefix),
  // 0 when none is.
  unsigned long ViewableWindow(const std::string& title, bool prefix = false);
  // Whether that window is mapped and viewable.
  bool Viewable(unsigned long window);
  // The window that has the keyboard.
  unsigned long FocusedWindow();
  // A window's title, empty when it has none (or is gone).
  std::string Title(unsigned long window);

 private:
  Server();
  void Stop();
  std::string error_, display_;
  int pid_ = -1;
  void* dpy_ = nullptr;  // Display*
  void* fakeKey_ = nullptr;  // XTestFakeKeyEvent
};

}  // namespace quorva::x11
