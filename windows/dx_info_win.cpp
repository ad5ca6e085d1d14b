#include "windows/dx_info_win.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>

#include "contests/contest_state.h"
#include "windows/entry_widgets.h"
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
    auto* value = new QLabel(this);  // changes while the operator types
    value->setObjectName(QString::fromLatin1(name));
    // Selectable while the mouse is on it: a selectable label lays its text
    // out as a document, which costs every key more than the rest of the window.
    value->installEventFilter(this);
    value->setAutoFillBackground(true);  // a new text does not repaint the window behind it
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
  // Each value keeps its size while calls are typed: the window is neither
  // laid out nor resized again for a longer country name, only the labels
  // that changed are painted.
  const QString widest[] = {QStringLiteral("United States of America"), QStringLiteral("EU"), QStringLiteral("88"),
                            QStringLiteral("88"), QStringLiteral("88:88"), QStringLiteral("88:88"),
                            QStringLiteral("88888 / 88888 km"), QStringLiteral("888 / 888")};
  QLabel* const values[] = {CountryLbl, ContLbl, ITULbl, CQLbl, SunriseLbl, SunsetLbl, DistanceLbl, HeadLbl};
  for (std::size_t i = 0; i < std::size(values); ++i) MakeSteady(values[i], widest[i]);
  RestoreFormPlacement(ini_, *this, kPlacement);
}

TDXinfoWin::~TDXinfoWin() = default;

void TDXinfoWin::Renew(const std::string& Call, bool useWAE) {
  const DXInfo info =
      ComputeDXInfo(contest_.Countries, contest_.AltCountries, useWAE, Call, contest_.StationCFG, Date);
  Show(CountryLbl, info.Country);
  Show(ContLbl, info.Cont);
  Show(ITULbl, info.ITU);
  Show(CQLbl, info.CQ);
  if (info.SunKnown) {
    Show(SunriseLbl, info.Sunrise);
    Show(SunsetLbl, info.Sunset);
  }
  if (info.Distance) Show(DistanceLbl, *info.Distance);
  if (info.Heading) Show(HeadLbl, *info.Heading);
}

void TDXinfoWin::Show(QLabel* label, const std::string& text) {
  const QString q = QString::fromStdString(text);
  if (label->text() == q) return;
  // A selection of the old text goes with it; away from the mouse the label is plain again.
  if (label->textInteractionFlags() != Qt::NoTextInteraction && !label->underMouse())
    label->setTextInteractionFlags(Qt::NoTextInteraction);
  SetSteadyText(label, q);
}

bool TDXinfoWin::eventFilter(QObject* watched, QEvent* event) {
  if (auto* label = qobject_cast<QLabel*>(watched)) {
    // A selection the operator made stays while the text does.
    if (event->type() == QEvent::Enter)
      label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    else if (event->type() == QEvent::Leave && !label->hasSelectedText())
      label->setTextInteractionFlags(Qt::NoTextInteraction);
  }
  return QWidget::eventFilter(watched, event);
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
