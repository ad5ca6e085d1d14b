#pragma once
// What both entry windows share: the window they are built on, upper-case
// fields, the multiplier grid, the message boxes and the small text helpers.
#include <QColor>
#include <QDate>
#include <QObject>
#include <QString>
#include <QValidator>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desk/new_qso_model.h"

class QStyle;
class QComboBox;
class QDateEdit;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTimer;
class QWidget;

namespace quorva {

// The call field of a failed log check, and during the type-ahead of the call.
inline const QColor kDupeColour(0xFF, 0x8C, 0x8C);
inline const QColor kTypeAheadColour(0xB4, 0xFA, 0xE6);
// The call field's background: the dupe or type-ahead colour, or else the
// field's own colours again, in every state as it had them at first.
void ShowCallColour(QLineEdit* call, CallColour colour);

inline bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
// A character a call is made of: an ASCII letter or digit, or "/".
inline bool IsCallChar(QChar c) { return c == QLatin1Char('/') || (c.unicode() < 0x80 && c.isLetterOrNumber()); }

// A status panel telling why no CW is keyed, in red; empty clears it.
void ShowSenderStatus(QLabel& panel, const QString& text);

// Letters become capitals as they are typed; a chat line (leading "\") keeps its case.
class UpperCaseValidator final : public QValidator {
 public:
  UpperCaseValidator(bool chatAware, QObject* parent) : QValidator(parent), chatAware_(chatAware) {}
  State validate(QString& input, int&) const override;

 private:
  bool chatAware_;
};

// Modal message boxes with the error icon.
class BoxDialogs final : public EntryDialogs {
 public:
  explicit BoxDialogs(QWidget* parent) : parent_(parent) {}
  void Error(const std::string& text) override;
  bool Confirm(const std::string& text) override;

 private:
  QWidget* parent_;
};

// Marks the window as waiting for the operator while a box is open: the
// focus changes the box causes are not the operator leaving a field.
class GuardedDialogs final : public EntryDialogs {
 public:
  // closed runs after every box: the window takes the keyboard back.
  GuardedDialogs(EntryDialogs& inner, int& depth, std::function<void()> closed = {})
      : inner_(inner), depth_(depth), closed_(std::move(closed)) {}
  void Error(const std::string& text) override;
  bool Confirm(const std::string& text) override;

 private:
  EntryDialogs& inner_;
  int& depth_;
  std::function<void()> closed_;
};

// A key pressed in an entry window, in the order both windows take it: the
// window's keys, then its typed characters, then those of the call or the
// received field it was typed in; Enter in the date field moves to the time,
// Enter in the time field to the call. Each step returns whether it took the
// key; an absent step takes nothing.
struct EntryKeySteps {
  std::function<bool(QKeyEvent*)> WindowKey;  // keys that act wherever the keyboard is
  std::function<bool(QKeyEvent*)> Typed;      // characters that act wherever they are typed
  std::function<bool(QKeyEvent*)> CallTyped;  // set while the key is in a call field
  std::function<bool(QKeyEvent*)> RcvdTyped;  // set while the key is in a received field
  QObject* Date = nullptr;
  QObject* Time = nullptr;
  QWidget* CallAfterTime = nullptr;
};
bool RouteEntryKey(QObject* watched, QKeyEvent* e, const EntryKeySteps& steps);

// Leaving a field, not the window: another program or a menu taking the
// keyboard leaves the call as it is.
bool LeavesField(const QFocusEvent& e);

// What both entry windows are alike: a window of its own that shows its
// model and runs each operation through it, with the model's message boxes,
// the UTC clock and the window events. Each window builds, lays out and
// shows its own fields, and does what is left to it below with its model.
class EntryWindow : public QWidget {
 public:
  ~EntryWindow() override;

  // Esc in another window: the keyboard comes back to the current call field.
  void TakeFocus();
  // A refused save keeps the call, so the operator can put it right.
  bool bSaveClick();
  void ClearButtonClick();
  // The clock's timer, also for tests that do not wait for it.
  void Timer2Timer();
  virtual void FormActivate() = 0;
  // Shows the model again (after the main window changed it).
  virtual void Refresh() = 0;
  virtual void UpdateFontColors() = 0;
  // Stores the placement and what the window keeps of its state.
  virtual bool StoreSettings() = 0;
  // Automatic CQ: stopped (any character typed stops it) and started again.
  virtual void StopAutoCQ() = 0;
  virtual void StartAutoCQ() = 0;
  // Why no CW is keyed (status panel 0); empty once it is again.
  void ShowCwStatus(const QString& text);
  // The CW sender's speed (status panel 1); empty when the keyer programs set it.
  void ShowCwSpeed(const QString& text);

  // Closing the window raises the main window's toolbar button.
  std::function<void()> OnClosed;
  // A message box of the window has closed: the keyboard comes back to the
  // window (and the field it focuses). Unset, the window activates itself.
  std::function<void()> OnBoxClosed;
  // Backspace in an empty call field, with the option that asks for it:
  // the main window's "Edit last QSO".
  std::function<void()> OnEditLast;

 protected:
  // ini is "quorva.ini": the window's placement and what it keeps.
  EntryWindow(IniFile& ini, QWidget* parent);
  // Gives the model its boxes: those of the ports, or else modal boxes of
  // the window, marked as the operator's wait while open; and ini as the
  // main settings when the ports name none. Before the model is made.
  void GuardBoxes(EntryPorts& ports);
  // Builds and shows the window: its constructor's last step, once the model exists.
  void SetUp();
  // Runs a model operation and shows its outcome.
  template <typename F>
  void Run(F&& f) {
    f();
    Refresh();
    ApplyFocus();
  }
  // A box is open: the focus changes it causes are not the operator's.
  bool BoxOpen() const { return modalDepth_ > 0; }

  // The fields and labels both windows have, each made where the window
  // wants it in the order the keyboard goes through them: the time (typed
  // only after the contest) and the date.
  void BuildTime();
  void BuildDate();
  // The UTC clock, the message, the network state, the Save and Clear
  // buttons, the status bar (panels 0 to 3, the message, the window's own
  // permanent label where given, the network state) and the clock's timer.
  void BuildFrame(QLabel* permanent = nullptr);
  // What they show: after the contest the date and time are typed and the
  // clock is hidden; a red message is an error.
  void ShowFrame(bool postContest, TDateTime date, const std::string& message, bool messageRed, bool hideButtons);
  void ShowFrameFonts(const QFont& small);
  // The UTC clock beside the date.
  void ShowClock();
  // Puts the keyboard into target and its cursor at the start or the end;
  // a hidden window takes no focus.
  void FocusField(QWidget* target, bool atStart);

  // The keys both windows take alike; true when taken. Wherever the keyboard
  // is: Alt+F4 is taken (the window stays), Shift+Ctrl+Enter, Shift+Enter,
  // Ctrl+Enter saves, Ctrl+Space, Pause clears.
  bool CommonKeyDown(QKeyEvent* e);
  // Typed characters: the character of a key spent already is dropped; any
  // other stops the automatic CQ; then the window's own characters, "`" and
  // "~" clear (but in a field that takes text), "]", Esc (which the field
  // still gets), ";" and ":".
  bool FormKeyPress(QKeyEvent* e);
  // A key in a received field: Space goes back to the call, Enter is the
  // model's (enter), a letter or digit marks the field as typed in (typed).
  bool RcvdKeyPress(QKeyEvent* e, const std::function<void()>& enter, const std::function<void()>& typed);
  // Backspace in an empty call field (callEmpty), with the option that asks
  // for it (asked): OnEditLast.
  bool BackspaceEditsLast(QKeyEvent* e, bool callEmpty, bool asked);
  // Routes a key (see RouteEntryKey): Enter in the date goes to the time, in
  // the time to the current call.
  bool RouteKey(QObject* watched, QKeyEvent* e, EntryKeySteps steps);

  virtual void BuildControls() = 0;
  virtual void LayOut() = 0;
  virtual void Connect() = 0;
  virtual void RestoreSettings() = 0;
  // Puts the keyboard where the model asks.
  virtual void ApplyFocus() = 0;
  // The call field the keyboard comes back to.
  virtual QLineEdit* CurrentCall() const = 0;
  // The model's save, clear, date and clock.
  virtual bool SaveEntry() = 0;
  virtual void ClearEntry() = 0;
  virtual void DateTick() = 0;
  virtual TDateTime Now() const = 0;
  // What the keys both windows take do with the model.
  virtual bool TakeSkipKeyPress() = 0;             // the character of a key spent already (once)
  virtual void ClusterKey() = 0;                   // Shift+Ctrl+Enter: the call to the cluster
  virtual void SpotKey() = 0;                      // Shift+Enter: the call spotted
  virtual void PartialCallsKey() = 0;              // Ctrl+Space and "]": the partial calls to the front
  virtual void FirstPartialCallKey() = 0;          // ";" and ":": the first partial call into the call field
  virtual void EscapeKey() = 0;                    // Esc: the sending stops
  virtual bool OwnCharKey(const QString& t) = 0;   // a character the window takes its own way

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

  IniFile& ini_;
  bool refreshing_ = false;
  QDateEdit* eDate_ = nullptr;
  QLineEdit* eTime_ = nullptr;
  QLabel *rcUTC_ = nullptr, *lMessage_ = nullptr, *shNetwork_ = nullptr;
  std::array<QLabel*, 4> panels_{};
  QPushButton *bSave_ = nullptr, *ClearButton_ = nullptr;
  QStatusBar* ElStatusBar1_ = nullptr;
  QTimer* Timer2_ = nullptr;

 private:
  void BoxClosed();

  std::unique_ptr<EntryDialogs> boxDialogs_;
  std::unique_ptr<EntryDialogs> guardedDialogs_;
  int modalDepth_ = 0;
};

// An entry window on its model: the model's save, clear, date and clock,
// which both models have alike.
template <typename M>
class EntryWindowOn : public EntryWindow {
 public:
  M& Model() { return *model_; }
  const auto& State() const { return model_->State(); }

 protected:
  using EntryWindow::EntryWindow;
  bool SaveEntry() override { return model_->Save(); }
  void ClearEntry() override { model_->Clear(); }
  void DateTick() override { model_->DateTick(); }
  TDateTime Now() const override { return model_->Now(); }
  bool TakeSkipKeyPress() override { return model_->TakeSkipKeyPress(); }

  std::unique_ptr<M> model_;
};

QDate ToQDate(TDateTime d);
TDateTime FromQDate(const QDate& d);
// Set only when the text differs, so that no change handler runs for nothing.
// Puts the model's list into a band or mode box; the items are replaced only
// when they differ, so the open list and its selection do not flicker.
void FillEntryCombo(QComboBox* cb, const std::vector<std::string>& items, int index);
void SetText(QLineEdit* e, const std::string& s);
void SetText(QLabel* l, const std::string& s);

// A key's release on one of the window's line edits: the entry windows'
// filters drop it. A field takes nothing from it, but a line edit paints its
// cursor again for it, a second paint of the window for every key.
bool IsFieldKeyRelease(const QObject* watched, const QEvent* event);

// A label that changes while the operator types keeps its size: a new text
// paints the label alone instead of laying out its window again (and, for a
// small window, resizing it). It starts as wide as `widest` and widens only
// for a text that does not fit, so no text is ever cut off.
void MakeSteady(QLabel* l, const QString& widest);
void SetSteadyText(QLabel* l, const QString& text);
void SetSteadyText(QLabel* l, const std::string& s);

// The caption of a window that follows the call being typed. On X a caption
// is two property writes, each sent at once, and a round of events back; it
// is written once the events of the moment are handled, before the windows
// repaint, with the last text set: a key that sets it twice (a cleared entry
// lists no contacts, then empties the list) writes it once. The window owns it.
class LaterCaption final : public QObject {
 public:
  explicit LaterCaption(QWidget* window);
  void Set(const QString& caption);

 protected:
  bool event(QEvent* event) override;

 private:
  QWidget* window_;
  QString wanted_;
  bool posted_ = false;
};

// Has the window's typing fields draw their panel (background and frame)
// from a picture kept per size, state and colours: the style's rounded,
// antialiased frame is drawn once instead of at every key. The style lives
// as long as `owner`, which must outlive the fields. The panels are drawn by
// base (taken over; the application's style when null).
void UseKeptPanels(QObject* owner, const std::vector<QLineEdit*>& fields, QStyle* base = nullptr);

// The multiplier grid: band names in row 0, one row per multiplier kind.
void ShowMultGridRows(QTableWidget* grid, const std::vector<std::string>& header, const std::vector<MultGridRow>& rows);
// What a grid shows, so that a refresh with the same rows (most keys of a
// call) leaves it alone.
struct MultGridShown {
  std::vector<std::string> Header;
  std::vector<MultGridRow> Rows;
  bool Valid = false;
};
void ShowMultGridRows(QTableWidget* grid, const std::vector<std::string>& header, const std::vector<MultGridRow>& rows,
                      MultGridShown& shown);
QTableWidget* MakeMultGrid(QWidget* parent, const char* name);

}  // namespace quorva
