#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <cstdio>
#include <string>

#include "engine/app_paths.h"
#include "platform/instance_lock/instance_lock.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"

int main(int argc, char** argv) {
  // Reference files, settings and the default log are found where the program
  // was started; fix that directory before anything else runs.
  quorva::StartDir();
  // The keyer window messages are registered and the keyer character buffer
  // opened here once those layers are in place.

  // Dates in grids and reports use the English month names.
  QLocale::setDefault(QLocale::c());
  QApplication app(argc, argv);
  // The title keeps its trailing blank.
  QApplication::setApplicationName(QStringLiteral("Quorva "));

  // A second program on the same directory would write the same log and
  // settings files: it tells the operator and ends before it reads any.
  const quorva::InstanceLock lock(quorva::StartDir());
  if (lock.Busy()) {
    std::string text = "Quorva is already running in " + quorva::StartDir();
    if (lock.HolderPid() > 0) text += " (process " + std::to_string(lock.HolderPid()) + ")";
    text += ".\nTwo programs on one log lose each other's contacts: use the one that runs, or close it first.";
    std::fprintf(stderr, "%s\n", text.c_str());
    QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromStdString(text));
    return 1;
  }
  // Without a lock file (a directory that takes no new files) the program
  // still runs; it only cannot keep a second one out.
  if (!lock.Held()) std::fprintf(stderr, "Quorva: no lock on the working directory: %s\n", lock.Error().c_str());

  int result = 0;
  {
    quorva::DeskApp desk;
    desk.MainForm().show();
    result = app.exec();
  }  // windows and state go down here, worker threads first; the dictionary is closed last
  return result;
}
