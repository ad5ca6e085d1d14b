#include "windows/typed_ahead_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <vector>

namespace quorva {

namespace {

// Notes on the boxes, the keys held and where the keyboard goes, for a run
// that lost keys (QT_LOGGING_RULES="quorva.keys.debug=true"): a few lines a
// box, each with the monotonic clock's milliseconds, so that another
// process's record of the same moments can be laid beside them.
Q_LOGGING_CATEGORY(lcKeys, "quorva.keys", QtWarningMsg)

long long MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A window as the notes name it: its title, or its class.
QString WindowName(const QObject* o) {
  if (!o) return QStringLiteral("none");
  if (o->isWidgetType()) o = static_cast<const QWidget*>(o)->window();
  QString title = o->isWidgetType() ? static_cast<const QWidget*>(o)->windowTitle()
                                    : o->isWindowType() ? static_cast<const QWindow*>(o)->title() : QString();
  return QLatin1Char('"') + title + QStringLiteral("\" ") + QString::fromLatin1(o->metaObject()->className()) +
         QLatin1Char('@') + QString::number(reinterpret_cast<quintptr>(o), 16);
}

QString KeyName(int key, const QString& text) {
  return !text.isEmpty() && text[0].isPrint() ? text : QStringLiteral("key%1").arg(key, 0, 16);
}

// A box that holds the keys comes back to the front once the event that hid it is handled.
void ToFrontLater(QPointer<QMessageBox> box) {
  QTimer::singleShot(0, box, [box] {
    if (!box || !box->isVisible()) return;
    box->raise();
    box->activateWindow();
  });
}

// No operator answers a box sooner after it came up: a key pressed earlier
// was on its way before the box could be seen.
constexpr qint64 kReactionMs = 250;
// A time stamp this far from the others is of another clock (the X server's
// wrapped round): the times noted before are forgotten.
constexpr qint64 kClockJumpMs = 3600 * 1000;
// Keys pressed closer together are typed in one go.
constexpr qint64 kBurstGapMs = 200;
// How long an answered box is kept for the keys on their way to it.
constexpr int kClosedBoxMs = 3000;
// How long an answered box stays on the screen at most while the keyboard
// goes back to the window (a window manager that refuses the window the
// keyboard, or one that is slow to give it).
constexpr int kKeyboardBackMs = 1500;

const QEvent::Type kGiveBack = static_cast<QEvent::Type>(QEvent::registerEventType());

struct HeldKey {
  int key;
  Qt::KeyboardModifiers modifiers;
  quint32 scanCode, virtualKey, nativeModifiers;
  QString text;
  bool autoRepeat;
  quint16 count;
};

HeldKey HeldOf(const QKeyEvent& e) {
  return {e.key(),         e.modifiers(), e.nativeScanCode(), e.nativeVirtualKey(), e.nativeModifiers(),
          e.text(),        e.isAutoRepeat(), static_cast<quint16>(e.count())};
}

// The box. The toolkit drops every key the window system sends to a window
// a modal box stands over, and the window system sends the keys there until
// the box has taken the keyboard: a moment, or much longer on a loaded
// machine, during which the keys typed ahead would be lost. So the box is
// made modal to its own window only (it stands over no window: it has no
// parent) and the route below keeps the operator's input from the other
// windows instead, sorting the keys that reach them. For everything else it
// is the program's modal box (the active modal widget while it asks),
// centred over the window it asks for.
class Box final : public QMessageBox {
 public:
  Box(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* over)
      : QMessageBox(icon, title, text, buttons), over_(over) {
    setWindowModality(Qt::WindowModal);
  }

  // Answered while it has the keyboard, the box stays on the screen until
  // the keyboard is back at the window: the window system sends the keys
  // typed meanwhile to the box's window, and the toolkit would close it at
  // once (its native window gone, every key still on its way to it is
  // dropped unseen). So the keys typed after the answer reach the program
  // in order on both sides of the change.
  void StayUntilKeyboardBack() {
    staying_ = true;
    QTimer::singleShot(kKeyboardBackMs, this, [this] {
      if (staying_) qCDebug(lcKeys).noquote() << MonotonicMs() << "box" << WindowName(this) << "goes: the keyboard not back in time";
      KeyboardBack();
    });
  }
  bool Staying() const { return staying_; }
  void KeyboardBack() {
    if (!staying_) return;
    staying_ = false;
    qCDebug(lcKeys).noquote() << MonotonicMs() << "box" << WindowName(this) << "hidden";
    QMessageBox::setVisible(false);
  }

  void setVisible(bool visible) override {
    if (visible || !staying_) QMessageBox::setVisible(visible);
  }

 protected:
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);
    if (e->spontaneous() || !over_ || !over_->isVisible()) return;
    const QWidget* w = over_->window();
    const QPoint centre = w->mapToGlobal(w->rect().center());
    move(centre - QPoint(width() / 2, height() / 2));
  }

 private:
  QPointer<QWidget> over_;
  bool staying_ = false;
};

// An application-wide filter: it notes when keys were pressed, and while a
// box asks (or keys held are still to go on) it sorts every key.
class KeyRoute final : public QObject {
 public:
  static KeyRoute& Get() {
    static KeyRoute* route = [] {
      auto* r = new KeyRoute;
      r->setParent(qApp);
      qApp->installEventFilter(r);
      QObject::connect(qApp, &QGuiApplication::focusWindowChanged, r, [](QWindow* w) {
        qCDebug(lcKeys).noquote() << MonotonicMs() << "keyboard at" << WindowName(w);
      });
      return r;
    }();
    return *route;
  }

  QMessageBox::StandardButton Ask(Box* box, QWidget* over,
                                  const std::function<bool(QMessageBox::StandardButton)>& giveBack) {
    // The keys held go back to the window the operator typed in.
    if (questions_.empty() && held_.empty()) home_ = Home(over);
    // The windows up when it asks are the ones it stands over.
    std::vector<QPointer<QWidget>> under;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != box && w->isVisible()) under.emplace_back(w);
    questions_.push_back({box, Now(), -1, lastPressed_, false, {}, std::move(under)});
    qCDebug(lcKeys).noquote() << MonotonicMs() << "asks" << WindowName(box) << "home" << WindowName(home_) << "active"
                              << WindowName(QApplication::activeWindow()) << "held" << held_.size() << "open"
                              << questions_.size();
    // The keyboard goes back to the window before the box goes: a key typed
    // between the box's going and the window's taking the keyboard would
    // reach no window at all. Every key after the answer is late, and the
    // answer is not given twice.
    QObject::connect(box, &QMessageBox::buttonClicked, box, [this, box, home = home_] {
      for (Question& q : questions_)
        if (q.box == box) q.answered = true;
      qCDebug(lcKeys).noquote() << MonotonicMs() << "answered" << WindowName(box) << "active"
                                << WindowName(QApplication::activeWindow()) << "home" << WindowName(home);
      if (!home || !home->isVisible()) return;
      if (QApplication::activeWindow() == box) box->StayUntilKeyboardBack();
      home->activateWindow();
    });
    box->exec();
    // Closed otherwise than by a button (by the window manager), it gives the keyboard back all the same.
    if (home_ && home_->isVisible() && (!QApplication::activeWindow() || QApplication::activeWindow() == box))
      home_->activateWindow();
    std::deque<HeldKey> late = std::move(questions_.back().late);
    questions_.pop_back();
    const QMessageBox::StandardButton answer = box->standardButton(box->clickedButton());
    qCDebug(lcKeys).noquote() << MonotonicMs() << "closed" << WindowName(box) << "answer" << answer << "active"
                              << WindowName(QApplication::activeWindow()) << "held" << held_.size() << "late"
                              << late.size();
    // Keys typed just after the answer may still be on their way to the box's
    // window: it stays (hidden) a while, so that they arrive and go on to the
    // window the keyboard goes back to, instead of being lost with it.
    box->hide();
    closed_.push_back(box);
    QTimer::singleShot(kClosedBoxMs, box, [this, box] {
      closed_.erase(std::remove(closed_.begin(), closed_.end(), box), closed_.end());
      box->deleteLater();
    });
    if (!giveBack || !giveBack(answer)) held_.clear();
    held_.insert(held_.end(), late.begin(), late.end());
    GiveBackLater();
    return answer;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
        // A key given back (with the shortcut override Qt sends before such a
        // press) goes where it is sent; the program's own keys have no time stamp.
        if (givingBack_ && static_cast<QKeyEvent*>(event)->timestamp() == 0) return false;
        return Sort(watched, static_cast<QKeyEvent*>(event));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::TabletMove:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        if (questions_.empty()) return false;
        // An answered box (on the screen until the keyboard is back) takes no second answer.
        if (questions_.back().answered && InBox(watched)) return true;
        if (!Blocked(watched)) return false;
        // A click beside the box brings it to the front, as the box is what waits.
        if (event->type() == QEvent::MouseButtonPress) {
          questions_.back().box->raise();
          questions_.back().box->activateWindow();
        }
        return true;
      case QEvent::WindowActivate:
        if (questions_.empty() || !watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow() ||
            InBox(watched))
          return false;
        // The keyboard is back from the box answered: it may go.
        if (questions_.back().answered) {
          qCDebug(lcKeys).noquote() << MonotonicMs() << "keyboard back at" << WindowName(watched);
          QPointer<Box> box = questions_.back().box;
          QTimer::singleShot(0, box, [box] {
            if (box) box->KeyboardBack();
          });
          return false;
        }
        // A window under the box brought to the front (by the window manager,
        // a click on its title, another program) would hide the box that holds
        // the keys: the box comes back to the front and takes the keyboard.
        if (Blocked(watched)) {
          ToFrontLater(questions_.back().box);
        }
        return false;
      case QEvent::Close:
        if (questions_.empty()) return false;
        // The box answered keeps its window until the keyboard is back.
        if (questions_.back().box->Staying() && InBox(watched)) {
          event->ignore();
          return true;
        }
        if (!event->spontaneous() || !Blocked(watched)) return false;
        event->ignore();
        return true;
      case QEvent::Show:
        // A window shown while the box asks (the program still starting, one
        // that shows itself) would cover the box that holds every key: it is
        // one the box stands over, and the box comes back to the front.
        if (!questions_.empty() && !questions_.back().answered && watched->isWidgetType() && !InBox(watched)) {
          auto* w = static_cast<QWidget*>(watched);
          if (!w->isWindow() || w->windowType() != Qt::Window || Blocked(w)) return false;
          questions_.back().under.emplace_back(w);
          ToFrontLater(questions_.back().box);
        }
        return false;
      case QEvent::Paint:
        // The box is on the screen from its first paint.
        if (!questions_.empty() && questions_.back().shownAt < 0 && InBox(watched)) {
          questions_.back().shownAt = Now();
          qCDebug(lcKeys).noquote() << MonotonicMs() << "painted" << WindowName(watched);
        }
        return false;
      default:
        return false;
    }
  }

  bool event(QEvent* event) override {
    if (event->type() != kGiveBack) return QObject::event(event);
    posted_ = false;
    // A box open meanwhile gives the keys back itself once answered.
    if (!questions_.empty() || held_.empty()) return true;
    const HeldKey k = held_.front();
    held_.pop_front();
    QWidget* to = home_ ? (home_->focusWidget() ? home_->focusWidget() : home_.data()) : QApplication::focusWidget();
    override_.reset();
    qCDebug(lcKeys).noquote() << MonotonicMs() << "gives back" << KeyName(k.key, k.text) << "to" << WindowName(to)
                              << "left" << held_.size();
    if (to) {
      // One key at a time, each through the handling the typed key would
      // have had; what it starts (a save, another box) is over before the next.
      QPointer<QWidget> target = to;
      QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.scanCode, k.virtualKey, k.nativeModifiers, k.text,
                      k.autoRepeat, k.count);
      givingBack_ = true;
      QCoreApplication::sendEvent(target, &press);
      givingBack_ = false;
      if (target) {
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.scanCode, k.virtualKey, k.nativeModifiers, k.text,
                          k.autoRepeat, k.count);
        givingBack_ = true;
        QCoreApplication::sendEvent(target, &release);
        givingBack_ = false;
      }
    }
    if (!held_.empty()) GiveBackLater();
    return true;
  }

 private:
  struct Question {
    Box* box;
    qint64 askedAt;  // on this process's clock
    qint64 shownAt;  // -1 before the first paint
    // From when a key answers it: a reaction time after its first paint (or
    // a second after it was asked, should it never be painted).
    qint64 AnswersFrom() const { return (shownAt >= 0 ? shownAt : askedAt + 1000) + kReactionMs; }
    qint64 lastAhead;          // when the last key typed ahead was pressed
    bool answered = false;     // by a key or a click
    std::deque<HeldKey> late;  // typed after that
    std::vector<QPointer<QWidget>> under;  // the windows it keeps the operator's input from
  };

  KeyRoute() { clock_.start(); }

  qint64 Now() const { return clock_.elapsed(); }

  // The offset from a key's time stamp to this process's clock: the least
  // seen over the last keys, as that key was handled soonest after its press.
  void Note(const QKeyEvent& e) {
    if (e.timestamp() == 0) return;
    const qint64 offset = Now() - static_cast<qint64>(e.timestamp());
    if (noted_ > 0 && std::abs(offset - LeastOffset()) > kClockJumpMs) noted_ = 0;
    offsets_[next_] = offset;
    lastPressed_ = static_cast<qint64>(e.timestamp()) + LeastOffset();
    next_ = (next_ + 1) % offsets_.size();
    noted_ = std::min(noted_ + 1, offsets_.size());
  }
  qint64 LeastOffset() const { return *std::min_element(offsets_.begin(), offsets_.begin() + static_cast<long>(noted_)); }

  // When the key was pressed, on this process's clock.
  qint64 PressedAt(const QKeyEvent& e) const {
    if (e.timestamp() == 0 || noted_ == 0) return Now();
    return static_cast<qint64>(e.timestamp()) + LeastOffset();
  }

  // The window the operator types in: the active one, unless that is a box
  // just answered (the keyboard not back yet), else the box's owner.
  QWidget* Home(QWidget* over) const {
    const auto usable = [this](QWidget* w) {
      return w && w->isVisible() && std::find(closed_.begin(), closed_.end(), w) == closed_.end();
    };
    if (QWidget* active = QApplication::activeWindow(); usable(active)) return active;
    if (usable(home_)) return home_;
    for (QWidget* w = over; w; w = w->parentWidget()) {
      w = w->window();
      if (usable(w)) return w;
    }
    return nullptr;
  }

  static bool In(QObject* o, const QWidget* box) {
    if (o->isWidgetType()) return static_cast<QWidget*>(o)->window() == box;
    return o->isWindowType() && o == box->windowHandle();
  }
  bool InBox(QObject* o) const { return In(o, questions_.back().box); }
  bool InClosedBox(QObject* o) const {
    return std::any_of(closed_.begin(), closed_.end(), [o](const QWidget* box) { return In(o, box); });
  }

  // Whether the box asking keeps the operator's input from the object, as
  // a box modal to the whole program would: from every window that was up
  // when it asked (the boxes before it among them); a dialog or popup opened
  // over it later is the operator's.
  bool Blocked(QObject* o) const {
    const Question& q = questions_.back();
    return std::any_of(q.under.begin(), q.under.end(), [o](const QPointer<QWidget>& w) { return w && In(o, w); });
  }

  enum class Way { Pass, Hold, Late, Box };

  // A modifier pressed alone (Alt of the Alt+letter that answers, Shift of
  // a capital): it types nothing, so it neither answers nor counts as typing.
  static bool Modifier(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta || key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_Hyper_L ||
           key == Qt::Key_Hyper_R;
  }

  // The button whose underlined letter the key is, with Alt or without.
  static QAbstractButton* MnemonicButton(int key, const QMessageBox& box) {
    for (QAbstractButton* b : box.buttons())
      if (const QKeySequence k = b->shortcut(); !k.isEmpty() && static_cast<int>(k[0].toCombined() & ~Qt::KeyboardModifierMask) == key)
        return b;
    return nullptr;
  }

  // A key that can answer the box (or move between its buttons).
  static bool ForBox(const QKeyEvent& e, const QMessageBox& box, bool& answers) {
    const int key = e.key();
    answers = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Space;
    if (answers) return true;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Left || key == Qt::Key_Right ||
        key == Qt::Key_Up || key == Qt::Key_Down)
      return true;
    // A button's mnemonic, with Alt or without.
    return answers = MnemonicButton(key, box) != nullptr;
  }

  // Where a key goes. Before the box could be seen: held. After that, a key
  // that answers the box goes to it, wherever it was sent; another key is
  // still the typing ahead, held. Once the box is answered every key is
  // late: it goes on to the window whatever the answer. A key press is seen
  // first as the override a shortcut would need (sent to the window's focus),
  // then as the press: both go one way.
  Way WayOf(QObject* watched, const QKeyEvent& e, bool afterOverride) {
    if (afterOverride) return overrideWay_;
    if (questions_.empty())
      return !held_.empty() || (!closed_.empty() && InClosedBox(watched)) ? Way::Late : Way::Pass;
    Question& q = questions_.back();
    if (q.answered) return Way::Late;
    // Typing ahead goes on while the keys come at typing speed: the operator
    // who noticed the box stops before answering it.
    const qint64 at = PressedAt(e);
    if (Modifier(e.key())) return at < q.AnswersFrom() ? Way::Hold : Way::Box;
    bool answers = false;
    if (at < q.AnswersFrom() || at - q.lastAhead < kBurstGapMs || !ForBox(e, *q.box, answers)) {
      q.lastAhead = std::max(q.lastAhead, at);
      return Way::Hold;
    }
    q.answered = answers;
    return Way::Box;
  }

  bool Sort(QObject* watched, QKeyEvent* e) {
    if (e->type() == QEvent::KeyRelease) {
      // Releases follow their presses: those held are made again when given back.
      if (!questions_.empty()) return !InBox(watched);
      return !held_.empty();
    }
    // The same event again, on its way to the parents of the focus.
    const bool again = e == seen_ && e->type() == seenType_ && e->key() == seenKey_;
    seen_ = e;
    seenType_ = e->type();
    seenKey_ = e->key();
    if (again) {
      if (seenWay_ == Way::Pass || (seenWay_ == Way::Box && InBox(watched))) return false;
      e->accept();
      return true;
    }
    Note(*e);
    const bool afterOverride = e->type() == QEvent::KeyPress && override_ && override_->key == e->key() &&
                               override_->text == e->text() && override_->scanCode == e->nativeScanCode();
    const Way way = WayOf(watched, *e, afterOverride);
    seenWay_ = way;
    if (!afterOverride && (way != Way::Pass || (home_ && !In(watched, home_))))
      qCDebug(lcKeys).noquote() << MonotonicMs() << "key" << KeyName(e->key(), e->text()) << "at" << WindowName(watched)
                                << (way == Way::Pass   ? "passes"
                                    : way == Way::Hold ? "held"
                                    : way == Way::Late ? "late"
                                                       : "to the box");
    override_.reset();
    if (e->type() == QEvent::ShortcutOverride && way != Way::Pass) {
      override_ = HeldOf(*e);
      overrideWay_ = way;
    }
    const bool first = !afterOverride;
    switch (way) {
      case Way::Pass:
        return false;
      case Way::Hold:
      case Way::Late:
        if (first) (way == Way::Late && !questions_.empty() ? questions_.back().late : held_).push_back(HeldOf(*e));
        // No box asks: nothing else would send it on (a key reaching a box
        // already closed, once the keys held before it have gone on).
        if (way == Way::Late && questions_.empty()) GiveBackLater();
        e->accept();
        return true;
      case Way::Box:
        break;
    }
    if (InBox(watched)) return false;
    e->accept();
    if (e->type() == QEvent::ShortcutOverride) return true;
    // The answer, typed while another window had the keyboard: the box takes
    // it (an underlined letter with Alt too, which only its own window's
    // shortcuts would take).
    QMessageBox* box = questions_.back().box;
    if (QAbstractButton* b = MnemonicButton(e->key(), *box)) {
      b->animateClick();
      return true;
    }
    QWidget* to = box->focusWidget() ? box->focusWidget() : box;
    QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(), e->nativeModifiers(),
                   e->text(), e->isAutoRepeat(), static_cast<quint16>(e->count()));
    copy.setTimestamp(e->timestamp());
    QCoreApplication::sendEvent(to, &copy);
    return true;
  }

  void GiveBackLater() {
    if (posted_) return;
    posted_ = true;
    QCoreApplication::postEvent(this, new QEvent(kGiveBack));
  }

  QElapsedTimer clock_;
  std::array<qint64, 32> offsets_{};
  std::size_t next_ = 0, noted_ = 0;
  qint64 lastPressed_ = -1000000;  // the last key's press
  std::vector<Question> questions_;
  std::vector<QWidget*> closed_;  // boxes answered, hidden, not deleted yet
  std::deque<HeldKey> held_;
  std::optional<HeldKey> override_;  // the last override sorted, until its press
  Way overrideWay_ = Way::Pass;
  const QEvent* seen_ = nullptr;  // the last key event sorted, and its way
  QEvent::Type seenType_ = QEvent::None;
  int seenKey_ = 0;
  Way seenWay_ = Way::Pass;
  QPointer<QWidget> home_;
  bool givingBack_ = false;
  bool posted_ = false;
};

}  // namespace

void WatchKeyTimes() { KeyRoute::Get(); }

QMessageBox::StandardButton AskGuardingTypedAhead(QMessageBox::Icon icon, const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton, QWidget* parent,
                                                  const std::function<bool(QMessageBox::StandardButton)>& giveBack) {
  auto* box = new Box(icon, title, text, buttons, parent);
  if (defaultButton != QMessageBox::NoButton) box->setDefaultButton(defaultButton);
  return KeyRoute::Get().Ask(box, parent, giveBack);
}

}  // namespace quorva
