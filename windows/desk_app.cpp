#include "windows/desk_app.h"

#include "contests/contest_selection.h"
#include "engine/app_paths.h"
#include "engine/file_util.h"
#include "engine/translate.h"
#include "windows/about_win.h"
#include "windows/contest_select_win.h"
#include "windows/main_form.h"
#include "windows/station_config_win.h"
#include "windows/tour_length_win.h"
#include "windows/translate_form.h"

namespace quorva {

DeskApp::DeskApp(OperatorMessages* messages) : messages_(messages ? *messages : dialogMessages_) {
  // The windows are created once each, the main window first; every window
  // that later parts of the program add takes its place in this order.
  mainForm_ = std::make_unique<TMainForm>(session_, messages_, workers_);
  dialogMessages_.SetParent(mainForm_.get());
  windows_.push_back(mainForm_.get());

  stationConfigWin_ = std::make_unique<TStationConfigWin>(session_.Contest);
  windows_.push_back(stationConfigWin_.get());

  contestSelectWin_ = std::make_unique<TContestSelectWin>(
      session_.Contest, [this] { return session_.ContestIni.get(); }, &mainForm_->SelectionViews());
  windows_.push_back(contestSelectWin_.get());
  LoadContestList();

  aboutWin_ = std::make_unique<TAboutWin>();
  windows_.push_back(aboutWin_.get());

  tourLengthWin_ = std::make_unique<TTourLengthWin>();
  windows_.push_back(tourLengthWin_.get());
  contestSelectWin_->SetTourLengthWin(tourLengthWin_.get());

  // The band-plan window reads "bandplan.dorvik" when it is created; a
  // missing file is reported through messages_ like the other lists.

  TMainForm::Windows attached;
  attached.StationConfigWin = stationConfigWin_.get();
  attached.ContestSelectWin = contestSelectWin_.get();
  attached.TourLengthWin = tourLengthWin_.get();
  attached.AboutWin = aboutWin_.get();
  mainForm_->AttachWindows(attached);

  TranslateWindows();
}

DeskApp::~DeskApp() {
  if (mainForm_ && mainForm_->isVisible()) mainForm_->close();
  // Nothing a worker thread reads may go before the threads have ended.
  workers_.StopAll();
  windows_.clear();
  tourLengthWin_.reset();
  aboutWin_.reset();
  contestSelectWin_.reset();
  stationConfigWin_.reset();
  mainForm_.reset();
  CloseDictionary();
}

void DeskApp::LoadContestList() {
  std::string error;
  if (!quorva::LoadContestList(session_.ContestNames, error)) {
    const std::string path = FindFileNoCase(StartDir(), std::string(kContestListFile));
    messages_.Error(Translate("The contest list is missing, only DXpedition mode can be used:") + " " + path);
  }
  contestSelectWin_->FillList(session_.ContestNames);
}

void DeskApp::TranslateWindows() {
  const std::string path = FindFileNoCase(StartDir(), std::string(kDictionaryFile));
  if (!FileExists(path)) return;
  {
    IniFile dictionary(path);
    for (QWidget* w : windows_) TranslateForm(w, "Lang", dictionary);
  }
  OpenDictionary(path);
}

}  // namespace quorva
