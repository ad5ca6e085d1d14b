// quorvahub's window in a process of its own for the benchmarks that measure
// a station: the server does its work on its own thread of control, as it
// does at a contest, and its stalls are not the station's.
//
//   quorva_bench_hub <work directory>
//
// Starts the server on free ports and writes "<main port> <sync port>" on a
// line of its own to standard output; ends when standard input closes.
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QSocketNotifier>
#include <cstdio>

#include "server/ui/server_main_form.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <work directory>\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  quorva::ServerFormOptions o;
  o.workDir = argv[1];
  o.sinhroPort = 0;
  o.showError = [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
  quorva::TServerMainForm form(o);
  form.Edit1->setText(QStringLiteral("0"));
  form.Button1Click();
  if (!form.Running()) return 1;
  std::printf("%u %u\n", form.MainPort(), form.SinhroPort());
  std::fflush(stdout);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buf[256];
    if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) app.quit();
  });
  return app.exec();
}
