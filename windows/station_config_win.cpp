/*
 * Edits and stores the station configuration: callsign, country, zones, continent, coordinates,
 * state and four category choices. ReadStationSettings and WriteStationSettings map a TStationCFG
 * to the station section of an ini file through tables of member pointers, and keep each category
 * as the index of its text in the fixed lists that StationCategoryItems returns. The window holds
 * the country prefix in a hidden edit, eCountry, while cbCountry is the visible choice. The
 * operator's edits to the call or the country choice fill in the place fields from the country
 * list. session_.StationCFG is taken from the controls at construction, on restore and on an
 * accepted Execute, and a cancel shows StationCFG again.
 */
#include "windows/station_config_win.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "desk/desk_session.h"
#include "windows/form_persist.h"

namespace quorva {
namespace {

// The file stores positions in these lists, so reordering items changes what saved files mean.
const std::string_view kOperatorItems[] = {"SINGLE-OP",          "MULTI-OP",  "CHECKLOG",
                                           "SINGLE-OP-ASSISTED", "MULTI-TWO", "MULTI-MULTI"};
const std::string_view kModeItems[] = {"CW", "RTTY", "SSB", "MIXED"};
const std::string_view kPowerItems[] = {"HIGH", "LOW", "QRP"};
const std::string_view kBandItems[] = {"ALL", "160M", "80M", "40M", "20M", "15M", "10M"};

// Box n uses entry n-1, both as its ini key and as its combo box's object name.
const char* const kCategoryKeys[4] = {"cb1", "cb2", "cb3", "cb4"};

// Pairs an ini key with a TStationCFG member, so reading and writing loop over a single table.
struct TextKey {
  const char* key;
  std::string TStationCFG::*field;
};
// The edits kept in the file, in the order the window lists them.
const TextKey kTextKeys[] = {
    {"eCall", &TStationCFG::Call}, {"eCountry", &TStationCFG::Country}, {"eITU", &TStationCFG::ITU},
    {"eCQ", &TStationCFG::CQ},     {"eCont", &TStationCFG::Cont},       {"eLat", &TStationCFG::Lat},
    {"eLong", &TStationCFG::Long}, {"eState", &TStationCFG::State},
};

// Kept in the same order as kCategoryKeys: box 1 operator, 2 mode, 3 power, 4 band.
std::string TStationCFG::*const kCategoryFields[4] = {&TStationCFG::CatOperator, &TStationCFG::CatMode,
                                                      &TStationCFG::CatPower, &TStationCFG::CatBand};

// Exact, case-sensitive match. For example, box 3 with "LOW" gives 1. Text not in the list, or a
// box outside 1..4 (an empty span), gives -1.
int CategoryIndex(int box, const std::string& text) {
  const auto items = StationCategoryItems(box);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == text) return static_cast<int>(i);
  return -1;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Upper-case edits: what the operator types is shown in capitals at once.
void MakeUpperCase(QLineEdit* e) {
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
    const QString upper = text.toUpper();
    // Already upper case: setText is skipped and the edit stays as typed.
    if (upper == text) return;
    const int pos = e->cursorPosition();
    e->setText(upper);
    e->setCursorPosition(pos);
  });
}

}  // namespace

// Any other box number gives an empty span, which the index look-ups treat as no items.
std::span<const std::string_view> StationCategoryItems(int box) {
  switch (box) {
    case 1: return kOperatorItems;
    case 2: return kModeItems;
    case 3: return kPowerItems;
    case 4: return kBandItems;
    default: return {};
  }
}

TStationCFG ReadStationSettings(const IniFile& ini) {
  TStationCFG cfg;
  for (const TextKey& k : kTextKeys) cfg.*k.field = ini.ReadString(kStationSection, k.key);
  for (int box = 1; box <= 4; ++box) {
    // A missing key reads as -1. Any index outside the list gives an empty category, so cb3=5 with
    // three power items gives "".
    const int index = ini.ReadInteger(kStationSection, kCategoryKeys[box - 1], -1);
    const auto items = StationCategoryItems(box);
    cfg.*kCategoryFields[box - 1] =
        index >= 0 && static_cast<std::size_t>(index) < items.size() ? std::string(items[index]) : std::string();
  }
  return cfg;
}

bool WriteStationSettings(IniFile& ini, const TStationCFG& cfg, int countryIndex) {
  IniFile::Batch batch(ini);  // one save for the whole station
  // The country's list position is stored as well, -1 when nothing is chosen.
  bool ok = ini.WriteInteger(kStationSection, "cbCountry", countryIndex);
  // Each write comes before && ok, so every key is still written after one fails.
  for (const TextKey& k : kTextKeys) ok = ini.WriteString(kStationSection, k.key, cfg.*k.field) && ok;
  for (int box = 1; box <= 4; ++box)
    ok = ini.WriteInteger(kStationSection, kCategoryKeys[box - 1], CategoryIndex(box, cfg.*kCategoryFields[box - 1])) &&
         ok;
  // End runs before ok is tested, so the batch is always closed.
  return batch.End() && ok;
}

TStationConfigWin::TStationConfigWin(ContestSession& session, QWidget* parent) : QDialog(parent), session_(session) {
  setObjectName(QStringLiteral("StationConfigWin"));
  setWindowTitle(QStringLiteral("Station configuration"));
  setModal(true);

  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  eCall = edit("eCall");
  cbCountry = new QComboBox(this);
  cbCountry->setObjectName(QStringLiteral("cbCountry"));
  eCountry = edit("eCountry");
  // eCountry stays hidden: it only carries the prefix that StationOfControls and Save read.
  eCountry->hide();
  eITU = edit("eITU");
  eCQ = edit("eCQ");
  eCont = edit("eCont");
  eLat = edit("eLat");
  eLong = edit("eLong");
  eState = edit("eState");
  MakeUpperCase(eCall);
  MakeUpperCase(eState);
  for (int box = 1; box <= 4; ++box) {
    auto* cb = new QComboBox(this);
    cb->setObjectName(QString::fromLatin1(kCategoryKeys[box - 1]));
    for (std::string_view item : StationCategoryItems(box)) cb->addItem(QString::fromUtf8(item.data(), item.size()));
    // No category shows until a restore; StationOfControls reads an unset box as an empty string.
    cb->setCurrentIndex(-1);
    cbCategories[static_cast<std::size_t>(box - 1)] = cb;
  }
  lblCountryName = new QLabel(this);
  lblCountryName->setObjectName(QStringLiteral("lblCountryName"));
  bSave = new QPushButton(QStringLiteral("Save"), this);
  bSave->setObjectName(QStringLiteral("bSave"));
  // Enter in any edit presses Save.
  bSave->setDefault(true);
  bCancel = new QPushButton(QStringLiteral("Cancel"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));

  auto label = [this](const char* name, std::string_view text) {
    auto* l = new QLabel(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto* form = new QFormLayout;
  form->addRow(label("Label1", "Callsign"), eCall);
  form->addRow(label("Label2", "Country"), cbCountry);
  form->addRow(QString(), lblCountryName);
  form->addRow(label("Label3", kStationITUField), eITU);
  form->addRow(label("Label4", kStationCQField), eCQ);
  form->addRow(label("Label5", kStationContField), eCont);
  form->addRow(label("Label6", "Latitude"), eLat);
  form->addRow(label("Label7", "Longitude"), eLong);
  form->addRow(label("Label8", kStationStateField), eState);
  form->addRow(label("Label9", "Operators category"), cbCategories[0]);
  form->addRow(label("Label10", "Mode"), cbCategories[1]);
  form->addRow(label("Label11", "Power"), cbCategories[2]);
  form->addRow(label("Label12", "Bands"), cbCategories[3]);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bSave);
  buttons->addWidget(bCancel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addWidget(eCountry);
  top->addLayout(buttons);
  top->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog border

  connect(bSave, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Only the operator's own edits run the look-ups; values put in by the
  // program (restore, cancel) stay as they are.
  connect(eCall, &QLineEdit::textEdited, this, [this] { eCallChange(); });
  connect(cbCountry, &QComboBox::activated, this, [this] { cbCountryChange(); });

  FillCountryList();
  // Until the first restore, StationCFG holds what the window holds.
  session_.StationCFG = StationOfControls();
}

void TStationConfigWin::FillCountryList() {
  const QString chosen = eCountry->text();
  // Blocks the combo box's change signals while the list is cleared and refilled.
  QSignalBlocker block(cbCountry);
  cbCountry->clear();
  for (const TCountry& c : session_.Countries.Countries) cbCountry->addItem(Q(c.Prefix));
  cbCountry->setCurrentIndex(-1);
  // The refill must not lose the country: Save takes it from this choice.
  SelectCountry(chosen);
}

void TStationConfigWin::SelectCountry(const QString& prefix) {
  if (prefix.isEmpty()) return;
  // An exact, case-sensitive match. An unknown prefix leaves the current index as it was, so
  // callers that need a clear choice set -1 first.
  const int index = cbCountry->findText(prefix, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) cbCountry->setCurrentIndex(index);
}

void TStationConfigWin::ShowPlace(const TStationCFG& cfg) {
  eITU->setText(Q(cfg.ITU));
  eCQ->setText(Q(cfg.CQ));
  eCont->setText(Q(cfg.Cont));
  eLat->setText(Q(cfg.Lat));
  eLong->setText(Q(cfg.Long));
}

void TStationConfigWin::cbCountryChange() {
  if (cbCountry->currentIndex() < 0) return;
  TStationCFG cfg = StationOfControls();
  std::string name;
  // A prefix the country list does not resolve leaves every control unchanged.
  if (!StationDataOfCountry(session_.Countries, cbCountry->currentText().toStdString(), cfg, &name)) return;
  lblCountryName->setText(Q(name));
  ShowPlace(cfg);
  // The hidden edit takes the country as StationDataOfCountry set it in cfg.
  eCountry->setText(Q(cfg.Country));
}

void TStationConfigWin::eCallChange() {
  TStationCFG cfg = StationOfControls();
  cfg.Country = eCountry->text().toStdString();
  // Derives the country and place from the call; no contest selected passes a null contest.
  const std::string name = StationDataOfCall(session_.Countries, session_.CurrentContest.get(), cfg);
  lblCountryName->setText(Q(name));
  ShowPlace(cfg);
  // No country for the call: the choice and the hidden edit are both cleared.
  if (cfg.Country.empty()) {
    cbCountry->setCurrentIndex(-1);
    eCountry->clear();
    return;
  }
  SelectCountry(Q(cfg.Country));
  // When the prefix is found, the hidden edit takes the list item's exact text.
  if (cbCountry->currentIndex() >= 0) eCountry->setText(cbCountry->currentText());
}

TStationCFG TStationConfigWin::StationOfControls() const {
  TStationCFG cfg;
  cfg.Call = eCall->text().toStdString();
  cfg.Country = eCountry->text().toStdString();
  cfg.ITU = eITU->text().toStdString();
  cfg.CQ = eCQ->text().toStdString();
  cfg.Cont = eCont->text().toStdString();
  cfg.Lat = eLat->text().toStdString();
  cfg.Long = eLong->text().toStdString();
  cfg.State = eState->text().toStdString();
  for (int box = 0; box < 4; ++box) {
    const QComboBox* cb = cbCategories[static_cast<std::size_t>(box)];
    // A box with nothing chosen gives an empty category.
    cfg.*kCategoryFields[box] = cb->currentIndex() >= 0 ? cb->currentText().toStdString() : std::string();
  }
  return cfg;
}

void TStationConfigWin::ShowStation(const TStationCFG& cfg) {
  eCall->setText(Q(cfg.Call));
  eCountry->setText(Q(cfg.Country));
  // Cleared first because SelectCountry leaves the index alone for an empty or unknown prefix;
  // otherwise the previous station's country would stay selected.
  cbCountry->setCurrentIndex(-1);
  SelectCountry(Q(cfg.Country));
  ShowPlace(cfg);
  eState->setText(Q(cfg.State));
  for (int box = 0; box < 4; ++box)
    cbCategories[static_cast<std::size_t>(box)]->setCurrentIndex(CategoryIndex(box + 1, cfg.*kCategoryFields[box]));
  const TCountry* country = CountryOfPrefix(session_.Countries, cfg.Country);
  lblCountryName->setText(country ? Q(country->Name) : QString());
}

void TStationConfigWin::RestoreSettings(const IniFile& ini) {
  ShowStation(ReadStationSettings(ini));
  // Read back from the controls, so StationCFG matches what the window shows; for example, a
  // category outside its list comes back empty.
  session_.StationCFG = StationOfControls();
}

void TStationConfigWin::TakeCountryChoice() {
  // The country is what the choice shows. A country that the loaded list does
  // not hold (another contest's list) has no item to show and is kept as it is.
  if (cbCountry->currentIndex() >= 0) eCountry->setText(cbCountry->currentText());
}

bool TStationConfigWin::StoreSettings(IniFile& ini) {
  TakeCountryChoice();
  session_.StationCFG = StationOfControls();
  return WriteStationSettings(ini, session_.StationCFG, cbCountry->currentIndex());
}

int TStationConfigWin::Execute(IniFile* ini) {
  constexpr int kPlacement = kPlaceState | kPlacePosition;
  if (ini) RestoreFormPlacement(*ini, *this, kPlacement);
  const int result = exec();
  // The placement is stored whatever the result, Cancel included.
  if (ini) StoreFormPlacement(*ini, *this, kPlacement);
  if (result == QDialog::Accepted) {
    if (ini) {
      StoreSettings(*ini);
    } else {
      // Without a file, the same steps as StoreSettings but nothing is written.
      TakeCountryChoice();
      session_.StationCFG = StationOfControls();
    }
  } else {
    // Cancel puts the stored station back into the controls, so the discarded edits do not show at
    // the next opening.
    ShowStation(session_.StationCFG);
  }
  return result;
}

}  // namespace quorva
