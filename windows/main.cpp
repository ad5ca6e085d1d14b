#include <QApplication>
#include <QLocale>

#include "engine/app_paths.h"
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
  int result = 0;
  {
    quorva::DeskApp desk;
    desk.MainForm().show();
    result = app.exec();
  }  // windows and state go down here, worker threads first; the dictionary is closed last
  return result;
}
