/*
 * Starts a private Xvfb server for the benchmarks and holds one Xlib connection to it, through
 * which it finds other programs' top-level windows, moves the keyboard focus and types keys. The
 * constructor runs once, through the function-local static in Get. It probes display numbers from
 * a start value, spawns Xvfb with its output sent to /dev/null, and polls until XOpenDisplay
 * succeeds. It then exports DISPLAY and QT_QPA_PLATFORM so that clients started later use that
 * server. Every other method uses the shared connection dpy_ and returns false, 0 or an empty
 * string while it is null. Keys go through XTestFakeKeyEvent when the XTEST extension and libXtst
 * are present; otherwise Type falls back to XSendEvent.
 */
#include "bench/x11/x11_road.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

// Passed to posix_spawnp so Xvfb inherits this process's environment.
extern char** environ;

namespace quorva::x11 {
namespace {

using Clock = std::chrono::steady_clock;

// Non-blocking: true only in the call that reaps the child, and the status is discarded. A later
// call, or a waitpid error, yields false.
bool Exited(int pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == pid;
}

// A display number nobody holds: no socket and no lock file.
bool Free(int n) {
  namespace fs = std::filesystem;
  // The error_code overload never throws; on a lookup error exists returns false, so that number
  // counts as free.
  std::error_code ec;
  return !fs::exists("/tmp/.X11-unix/X" + std::to_string(n), ec) &&
         !fs::exists("/tmp/.X" + std::to_string(n) + "-lock", ec);
}

// XTest's fake key from libXtst itself: one function does not need its
// development package.
using FakeKeyFn = int (*)(Display*, unsigned int, Bool, unsigned long);
// Returns nullptr when the server lacks XTEST or when the library or symbol cannot be found. The
// dlopen handle stays open, so the returned pointer remains usable.
FakeKeyFn LoadFakeKey(Display* dpy) {
  int opcode = 0, event = 0, error = 0;
  if (!XQueryExtension(dpy, "XTEST", &opcode, &event, &error)) return nullptr;
  void* lib = ::dlopen("libXtst.so.6", RTLD_NOW);
  return lib ? reinterpret_cast<FakeKeyFn>(::dlsym(lib, "XTestFakeKeyEvent")) : nullptr;
}

// Set by Get so that Shutdown reaches the instance without constructing it; while it is null,
// Shutdown does nothing.
Server* started = nullptr;

}  // namespace

// The static is constructed once, so a failed start stays recorded in error() and is not retried
// by later calls.
Server& Server::Get() {
  static Server server;
  started = &server;
  return server;
}

void Server::Shutdown() {
  if (started) started->Stop();
}

Server::Server() {
  const char* from = std::getenv("QUORVA_BENCH_X11_DISPLAY");
  // Unset or empty gives 100; a non-numeric value reads as 0 through atoi. The loop then scans at
  // most 200 numbers and spawns at most 5 times. For example, from 100 with :100 taken, :101
  // through :105 are the tries.
  const int first = from && *from ? std::atoi(from) : 100;
  // Another server may take a free number between the look and the start:
  // then Xvfb ends at once and the next free number is tried. -terminate
  // ends the server with its last client too, should the benchmark die.
  for (int n = first, tries = 0; n < first + 200 && tries < 5; ++n) {
    if (!Free(n)) continue;
    ++tries;
    const std::string name = ":" + std::to_string(n);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>(name.c_str()), const_cast<char*>("-screen"),
                    const_cast<char*>("0"), const_cast<char*>("1600x1000x24"), const_cast<char*>("-nolisten"),
                    const_cast<char*>("tcp"), const_cast<char*>("-terminate"), nullptr};
    pid_t pid = -1;
    // posix_spawnp searches PATH for Xvfb.
    const int rc = ::posix_spawnp(&pid, "Xvfb", &io, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&io);
    // A spawn failure ends the whole search, because another display number would not change it.
    if (rc != 0) {
      error_ = rc == ENOENT ? "Xvfb is not installed (Debian package xvfb)"
                            : std::string("Xvfb could not be started: ") + std::strerror(rc);
      return;
    }
    const auto until = Clock::now() + std::chrono::seconds(10);
    bool exited = false;
    while (!dpy_ && Clock::now() < until) {
      // If Xvfb dies early, for instance because the number was just taken, the next number is
      // tried without waiting out the 10 s.
      if (Exited(pid)) {
        exited = true;
        break;
      }
      dpy_ = XOpenDisplay(name.c_str());
      if (!dpy_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (dpy_) {
      pid_ = pid;
      display_ = name;
      // Kept as void* so the header need not include Xlib.
      fakeKey_ = reinterpret_cast<void*>(LoadFakeKey(static_cast<Display*>(dpy_)));
      // Drops the message left by an earlier failed attempt.
      error_.clear();
      ::setenv("DISPLAY", name.c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
      return;
    }
    // Xvfb is still running but not reachable, so it is killed and reaped before the next number
    // is tried.
    if (!exited) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    // Overwritten on each attempt, so only the last failure is reported.
    error_ = "Xvfb " + name + (exited ? " ended at its start" : " did not accept a connection within 10 s");
  }
  // Empty only when no number in the range looked free, so nothing was spawned.
  if (error_.empty()) error_ = "no free X display number from " + std::to_string(first);
}

Server::~Server() { Stop(); }

// Idempotent: dpy_ becomes null and pid_ becomes -1, so Shutdown followed by the destructor stops
// the server only once. It sends SIGTERM, polls every 10 ms for up to 3 s, then sends SIGKILL and
// does a blocking wait.
void Server::Stop() {
  if (dpy_) {
    XCloseDisplay(static_cast<Display*>(dpy_));
    dpy_ = nullptr;
  }
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  const auto until = Clock::now() + std::chrono::seconds(3);
  while (!Exited(pid_)) {
    if (Clock::now() > until) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
}

bool Server::Focus(unsigned long window) {
  auto* dpy = static_cast<Display*>(dpy_);
  if (!dpy) return false;
  XRaiseWindow(dpy, window);
  XSetInputFocus(dpy, window, RevertToParent, CurrentTime);
  // XSync waits until the server has handled the focus change, so a following key lands on this
  // window. True means only that a connection exists.
  XSync(dpy, False);
  return true;
}

// Works only with XTest and has no XSendEvent fallback. No modifier is pressed, so a keysym on a
// key's second level arrives as the key's first one.
bool Server::TypeKeysym(unsigned long keysym) {
  auto* dpy = static_cast<Display*>(dpy_);
  if (!dpy || !fakeKey_) return false;
  const KeyCode code = XKeysymToKeycode(dpy, keysym);
  if (code == 0) return false;
  auto fake = reinterpret_cast<FakeKeyFn>(fakeKey_);
  fake(dpy, code, True, CurrentTime);
  fake(dpy, code, False, CurrentTime);
  XFlush(dpy);
  return true;
}

unsigned long Server::ViewableWindow(const std::string& title, bool prefix) {
  auto* dpy = static_cast<Display*>(dpy_);
  if (!dpy) return 0;
  // Another program's window may go between the listing and the look at it:
  // that error is no reason to end.
  static const auto ignore = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  (void)ignore;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  // XQueryTree lists only the root's direct children, in stacking order from bottom to top.
  if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n)) return 0;
  unsigned long found = 0;
  // Topmost first: a box stands above the window it belongs to.
  for (unsigned int i = n; i-- > 0 && !found;) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable) continue;
    char* name = nullptr;
    if (!XFetchName(dpy, children[i], &name) || !name) continue;
    const std::string s(name);
    XFree(name);
    // rfind at position 0 tests for a prefix; an empty title with prefix matches the first
    // viewable window that has a name.
    if (s == title || (prefix && s.rfind(title, 0) == 0)) found = children[i];
  }
  if (children) XFree(children);
  return found;
}

bool Server::Viewable(unsigned long window) {
  auto* dpy = static_cast<Display*>(dpy_);
  if (!dpy || !window) return false;
  XWindowAttributes a{};
  return XGetWindowAttributes(dpy, window, &a) && a.map_state == IsViewable;
}

unsigned long Server::FocusedWindow() {
  auto* dpy = static_cast<Display*>(dpy_);
  if (!dpy) return 0;
  Window focus = 0;
  int revert = 0;
  // The result can be None or PointerRoot instead of a real window.
  XGetInputFocus(dpy, &focus, &revert);
  return focus;
}

std::string Server::Title(unsigned long window) {
  auto* dpy = static_cast<Display*>(dpy_);
  char* name = nullptr;
  // Values up to PointerRoot exclude the None and PointerRoot results of FocusedWindow.
  if (!dpy || window <= PointerRoot || !XFetchName(dpy, window, &name) || !name) return {};
  std::string s(name);
  XFree(name);
  return s;
}

bool Server::Type(unsigned long window, char ch) {
  auto* dpy = static_cast<Display*>(dpy_);
  if (!dpy) return false;
  // Printable ASCII characters are their own keysyms. With XTest a letter is
  // typed without Shift, as an operator types a call (the field capitalizes).
  const unsigned char c = static_cast<unsigned char>(fakeKey_ && ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  const KeySym sym = c;
  const KeyCode code = XKeysymToKeycode(dpy, sym);
  if (code == 0) return false;
  // A character on the key's second level needs Shift.
  int perCode = 0;
  KeySym* syms = XGetKeyboardMapping(dpy, code, 1, &perCode);
  // For example, '!' shares its key with '1': syms[0] is '1', so Shift is needed.
  const bool shifted = syms && perCode > 0 && syms[0] != sym;
  if (syms) XFree(syms);
  if (fakeKey_) {
    // Through the server's input: the key goes to the focused window.
    auto fake = reinterpret_cast<FakeKeyFn>(fakeKey_);
    const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
    if (shifted) fake(dpy, shift, True, CurrentTime);
    fake(dpy, code, True, CurrentTime);
    fake(dpy, code, False, CurrentTime);
    if (shifted) fake(dpy, shift, False, CurrentTime);
    XFlush(dpy);
    return true;
  }
  XKeyEvent e{};
  e.display = dpy;
  e.window = window;
  e.root = DefaultRootWindow(dpy);
  e.subwindow = None;
  e.time = CurrentTime;
  e.x = e.y = e.x_root = e.y_root = 1;
  e.same_screen = True;
  e.keycode = code;
  e.state = shifted ? ShiftMask : 0;
  e.type = KeyPress;
  XEvent ev{};
  ev.xkey = e;
  // If the press cannot be sent, the release is not sent either.
  if (!XSendEvent(dpy, window, True, KeyPressMask, &ev)) return false;
  ev.xkey.type = KeyRelease;
  if (!XSendEvent(dpy, window, True, KeyReleaseMask, &ev)) return false;
  XFlush(dpy);
  return true;
}

}  // namespace quorva::x11
