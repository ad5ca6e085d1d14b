#include "windows/translate_form.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

#include "engine/translate.h"

namespace quorva {
namespace {

class Translator {
 public:
  Translator(std::string_view section, IniFile& ini) : section_(section), ini_(ini) {}

  QString operator()(const QString& text) const {
    const QString done = Lookup(text);
    if (done != text || text.count(QLatin1Char('&')) != 1) return done;
    // A text that has got its underlined letter since the dictionary was
    // written ("Files", now "&Files") is found without it, and keeps one.
    const QString plain = QString(text).remove(QLatin1Char('&'));
    const QString plainDone = Lookup(plain);
    return plainDone == plain ? text : QLatin1Char('&') + plainDone;
  }

  // Reads a text, translates it and writes it back when it changed.
  template <typename Get, typename Set>
  void Apply(Get get, Set set) const {
    const QString text = get();
    const QString done = (*this)(text);
    if (done != text) set(done);
  }

 private:
  QString Lookup(const QString& text) const {
    return QString::fromStdString(TranslateText(text.toStdString(), section_, ini_));
  }

  std::string_view section_;
  IniFile& ini_;
};

void TranslateObject(QObject* o, const Translator& tr) {
  // Qt's own helper widgets carry no texts of ours.
  if (o->objectName().startsWith(QLatin1String("qt_"))) return;
  if (auto* a = qobject_cast<QAction*>(o)) {
    // A menu's own action carries the menu's title, which the menu translates.
    auto* owner = qobject_cast<QMenu*>(a->parent());
    if (a->isSeparator() || (owner && owner->menuAction() == a)) return;
    tr.Apply([a] { return a->text(); }, [a](const QString& t) { a->setText(t); });
    tr.Apply([a] { return a->statusTip(); }, [a](const QString& t) { a->setStatusTip(t); });
    return;
  }
  auto* w = qobject_cast<QWidget*>(o);
  if (!w) return;
  if (auto* m = qobject_cast<QMenu*>(w)) {
    tr.Apply([m] { return m->title(); }, [m](const QString& t) { m->setTitle(t); });
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // A tool button that shows an action takes its text from the action.
    auto* tb = qobject_cast<QToolButton*>(b);
    if (!tb || !tb->defaultAction())
      tr.Apply([b] { return b->text(); }, [b](const QString& t) { b->setText(t); });
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    tr.Apply([l] { return l->text(); }, [l](const QString& t) { l->setText(t); });
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    tr.Apply([g] { return g->title(); }, [g](const QString& t) { g->setTitle(t); });
  } else if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QTextEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w)) {
    return;  // other kinds keep their texts
  }
  tr.Apply([w] { return w->toolTip(); }, [w](const QString& t) { w->setToolTip(t); });
}

}  // namespace

void TranslateForm(QWidget* form, std::string_view section, IniFile& ini) {
  const Translator tr(section, ini);
  tr.Apply([form] { return form->windowTitle(); }, [form](const QString& t) { form->setWindowTitle(t); });
  tr.Apply([] { return QApplication::applicationName(); },
           [](const QString& t) { QApplication::setApplicationName(t); });
  for (QObject* o : form->findChildren<QObject*>()) TranslateObject(o, tr);
}

}  // namespace quorva
