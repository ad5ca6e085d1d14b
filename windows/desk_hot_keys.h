#pragma once
// The program's hot keys, seen in every one of its windows (an event filter
// on the application): back quote (except in a free-text field) and Alt+C
// clear the entry windows, Alt+Up and Alt+Down step through the spots, Alt+1
// to Alt+8 and Alt+0 bring the operating windows up, Alt+F1 to Alt+F12 play
// the Alt macros and Ctrl+Up and Ctrl+Down step the band. While a modal dialog is open the keys are the dialog's.
#include <QObject>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>

class QKeyEvent;

namespace quorva {

// Set (true) on a field that takes free text: the back quote is typed there
// instead of clearing the entry windows.
inline constexpr char kTakesTextProperty[] = "takesText";
inline void MarkTakesText(QWidget* field) { field->setProperty(kTakesTextProperty, true); }
inline bool TakesText(const QWidget* field) { return field && field->property(kTakesTextProperty).toBool(); }

class DeskHotKeys final : public QObject {
  Q_OBJECT
 public:
  // mainWindow: Alt+digit pressed there brings the window to the front, a
  // closed one after its button has shown it.
  explicit DeskHotKeys(QWidget* mainWindow, QObject* parent = nullptr);

  std::function<void()> ClearEntries;
  // The entry windows: there Alt+C is always the clearing of both, although
  // their own "Clear" button has the letter too. Elsewhere a button named on
  // Alt+C ("Connect") keeps it.
  std::function<bool(const QWidget* window)> IsEntryWindow;
  std::function<void()> NextSpot, PreviousSpot;
  std::function<void()> BandUp, BandDown;
  // Alt+F1 to Alt+F12: the keyer code 25 to 36.
  std::function<void(uint32_t code)> SendKeyerCode;
  // Windows 1 to 8: entry, statistics, previous contacts, log list, partial
  // calls, multipliers, cluster, telnet; 0 the DX information; and the
  // toolbar buttons of the same numbers.
  std::function<bool(int n)> WindowVisible;
  std::function<void(int n)> BringToFront;
  std::function<void(int n)> PressToolButton;
  // A hot key with Alt was taken (the menu must not answer it too).
  std::function<void()> MenuKeyHandled;

  // True when the key was taken; widget is where it was pressed.
  bool KeyDown(QWidget* widget, const QKeyEvent& e);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The keys taken before any shortcut sees them.
  bool Takes(const QKeyEvent& e) const;
  static void Run(const std::function<void()>& f) {
    if (f) f();
  }

  QWidget* mainWindow_;
};

}  // namespace quorva
