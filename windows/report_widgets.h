#pragma once
// Small builders shared by the report dialogs: named controls that tests find by name.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

namespace quorva {

inline QLineEdit* MakeEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

// A multi-line field of four lines or so.
inline QPlainTextEdit* MakeMemo(QWidget* parent, const char* name) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(QString::fromLatin1(name));
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  m->setTabChangesFocus(true);  // Tab goes on to the next field, as from every other
  m->setFixedHeight(64);
  return m;
}

// Enter in a field must not press the button.
inline QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

}  // namespace quorva
