#pragma once
// The real quorvadesk on an X server of the test's own (Xvfb), with or
// without a window manager, driven and read through xdotool and xwininfo.
#include <QCoreApplication>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <string>
#include <unistd.h>

#include "desk_fixture.h"

namespace quorva::test {

inline bool Executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

inline std::string DeskProgram() { return QCoreApplication::applicationDirPath().toStdString() + "/quorvadesk"; }

// An X server of the test's own on the first free display, so that the
// programs get real windows and keys without a display of anybody else.
class XServer {
 public:
  explicit XServer(const QString& screen = QStringLiteral("1280x1024x24")) {
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), screen});
    if (!server_.waitForStarted(5000)) return;
    WaitFor([this] { return server_.canReadLine() || server_.state() != QProcess::Running; }, 10000);
    const QString n = QString::fromLatin1(server_.readLine()).trimmed();
    if (!n.isEmpty()) display_ = QStringLiteral(":") + n;
  }
  ~XServer() {
    if (manager_.state() != QProcess::NotRunning) {
      manager_.terminate();
      manager_.waitForFinished(5000);
    }
    server_.terminate();
    server_.waitForFinished(5000);
  }
  const QString& Display() const { return display_; }

  // Openbox as the window manager, with its title bars and borders; true once
  // it has taken the screen over.
  bool StartWindowManager() {
    manager_.setProcessEnvironment(Environment());
    manager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!manager_.waitForStarted(5000)) return false;
    return WaitFor(
        [this] {
          return Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                     .find("window id") != std::string::npos;
        },
        15000);
  }

  // A program on this display, its output as text (empty when it failed).
  std::string Run(const QString& program, const QStringList& args) const {
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(program, args);
    if (!p.waitForFinished(15000)) return {};
    return p.readAllStandardOutput().trimmed().toStdString();
  }
  // xdotool on this display.
  std::string Do(const QStringList& args) const { return Run(QStringLiteral("xdotool"), args); }
  // The first window of process pid whose title matches the pattern.
  std::string Window(qint64 pid, const QString& title) const {
    std::string id;
    WaitFor(
        [&] {
          id = Do({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                   QString::number(pid), QStringLiteral("--name"), title});
          return !id.empty();
        },
        20000);
    return id.substr(0, id.find('\n'));
  }
  // Every window of process pid on the screen, by id.
  QStringList Windows(qint64 pid) const {
    return QString::fromStdString(Do({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                                      QStringLiteral(".")}))
        .split('\n', Qt::SkipEmptyParts);
  }
  std::string Title(const QString& window) const { return Do({QStringLiteral("getwindowname"), window}); }
  // The window's inside on the screen (xwininfo), and with the frame the
  // window manager put around it (its _NET_FRAME_EXTENTS); invalid when unknown.
  QRect Client(const QString& window) const {
    const QString info = QString::fromStdString(Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}));
    auto value = [&info](const char* key) {
      const QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(key) + QStringLiteral(":\\s*(-?\\d+)")).match(info);
      return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    const int width = value("Width"), height = value("Height");
    if (width <= 0 || height <= 0) return {};
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), width, height};
  }
  QRect Frame(const QString& window) const {
    const QRect client = Client(window);
    const QString extents = QString::fromStdString(
        Run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")}));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)")).match(extents);
    if (!client.isValid() || !m.hasMatch()) return {};
    return client.marginsAdded(QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(),
                                        m.captured(4).toInt()));
  }
  // Keys typed into a window that has the keyboard.
  void Keys(const std::string& window, const QStringList& keys) const {
    Do({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromStdString(window)});
    QTest::qWait(500);  // the program takes the focus it was given
    for (const QString& k : keys) {
      Do({QStringLiteral("key"), k});
      QTest::qWait(150);
    }
  }

 private:
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    return env;
  }

  QProcess server_;
  QProcess manager_;
  QString display_;
};

// quorvadesk started in dir on the display.
inline void Launch(QProcess& p, const PreparedDir& dir, const QString& display) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(dir.Path()));
  p.start(QString::fromStdString(DeskProgram()), {});
}

}  // namespace quorva::test
