#include "windows/dx_info_win.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>

#include "contests/contest_state.h"
#include "windows/form_persist.h"

namespace quorva {
namespace {

constexpr int kPlacement = kPlaceState | kPlacePosition | kPlaceSize;

}  // namespace

TDXinfoWin::TDXinfoWin(const ContestSession& contest, IniFile& ini, QWidget* parent)
    : QWidget(parent, Qt::Tool), contest_(contest), ini_(ini) {
  setObjectName(QStringLiteral("DXinfoWin"));
  setWindowTitle(QStringLiteral("DX info"));
  auto* layout = new QFormLayout(this);
  auto row = [&](const char* name, const char* caption) {
    auto* value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
    layout->addRow(label, value);
    return value;
  };
  CountryLbl = row("CountryLbl", "Country:");
  ContLbl = row("ContLbl", "Cont:");
  ITULbl = row("ITULbl", "ITU");
  CQLbl = row("CQLbl", "CQ");
  SunriseLbl = row("SunriseLbl", "Sunrise:");
  SunsetLbl = row("SunsetLbl", "Sunset:");
  DistanceLbl = row("DistanceLbl", "Distance (SP/LP):");
  HeadLbl = row("HeadLbl", "Direction (SP/LP):");
  RestoreFormPlacement(ini_, *this, kPlacement);
}

TDXinfoWin::~TDXinfoWin() = default;

void TDXinfoWin::Renew(const std::string& Call, bool useWAE) {
  const DXInfo info =
      ComputeDXInfo(contest_.Countries, contest_.AltCountries, useWAE, Call, contest_.StationCFG, Date);
  CountryLbl->setText(QString::fromStdString(info.Country));
  ContLbl->setText(QString::fromStdString(info.Cont));
  ITULbl->setText(QString::fromStdString(info.ITU));
  CQLbl->setText(QString::fromStdString(info.CQ));
  if (info.SunKnown) {
    SunriseLbl->setText(QString::fromStdString(info.Sunrise));
    SunsetLbl->setText(QString::fromStdString(info.Sunset));
  }
  if (info.Distance) DistanceLbl->setText(QString::fromStdString(*info.Distance));
  if (info.Heading) HeadLbl->setText(QString::fromStdString(*info.Heading));
}

void TDXinfoWin::StoreSettings() { StoreFormPlacement(ini_, *this, kPlacement); }

void TDXinfoWin::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (OnEscape) OnEscape();
    return;
  }
  // The window stays until its button closes it.
  if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) return;
  QWidget::keyPressEvent(event);
}

void TDXinfoWin::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && OnButton) OnButton(true);
}

void TDXinfoWin::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  StoreSettings();
  if (OnButton) OnButton(false);
}

}  // namespace quorva
