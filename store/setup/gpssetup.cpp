// The navigation set-up `gpssetup`.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/database/schema.h"
#include "store/numbers.h"
#include "store/setup/setuplink.h"
#include "store/setup/setupwidgets.h"
#include "store/setup/setupwindows.h"
#include "store/state.h"
#include "store/typednumber.h"
#include "texts/commontexts.h"
#include "texts/setup_texts.h"

namespace bw {

using namespace setup;

namespace {

// Edits the navigation settings on three tab pages: general, navigation and extra. The constructor
// builds the widgets, connects the handlers and calls Load, which fills everything from the
// settings mirrors and the lookup tables of the main database. The click handlers only keep
// dependent widgets in step. Ok works in stages: it checks the numbers, reads the vessel picture,
// writes row 1 of table System, and only then changes the mirrors and tells the main window
// through the setup link. Each of the first three stages can stop with the window open and the
// settings unchanged.
constexpr int kHelpTopic = 1040;
const QString kMenuItem = QStringLiteral("s_navigation");
// Two blanks stand for "none" in both the icon and the folder name. The text is not empty, so it
// passes the isEmpty test that guards the Icon column when the row is written.
const QString kNoIcon = QStringLiteral("  ");

// Radio buttons of one choice share a box of their own, so the choices stay apart.
QWidget* OptionBox(QWidget* parent, std::initializer_list<QRadioButton*> options, bool vertical = false) {
  // Qt makes radio buttons under one parent exclude each other, so buttons left directly on the
  // page would act as a single choice. The group belongs to the box and goes with it.
  auto* box = new QWidget(parent);
  QBoxLayout* l = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box)) : new QHBoxLayout(box);
  l->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(box);
  for (QRadioButton* o : options) {
    o->setParent(box);
    l->addWidget(o);
    group->addButton(o);
  }
  l->addStretch(1);
  return box;
}

// Fills a list from a lookup table: the description shown, the key attached.
void FillLookup(QComboBox* list, const QString& table, const QString& key) {
  // Without an open database the list stays empty. SelectByNumber then finds nothing and Ok keeps
  // the number already in the settings.
  const auto& db = shared().db.MainDb;
  if (!db || !db->IsOpen()) return;
  auto rs = db->OpenRecordset(table);
  while (!rs->Eof()) {
    // The key travels as the item's data, where SelectByNumber and Ok read it back; the position
    // in the list has no meaning of its own.
    list->addItem(rs->Field(QStringLiteral("description")).toString(), qlonglong(rs->Field(key).toLong()));
    rs->MoveNext();
  }
  rs->Close();
}

// The last entry carrying `number`. None when no entry does (a datum deleted by another
// program): the list then shows no choice and Ok keeps the number, rather than storing the
// first entry in its place unasked.
void SelectByNumber(QComboBox* list, qlonglong number) {
  // Adding the first item to an empty combo box selects it, so the choice has to be cleared before
  // the search.
  list->setCurrentIndex(-1);
  for (int i = 0; i < list->count(); ++i)
    if (list->itemData(i).toLongLong() == number) list->setCurrentIndex(i);
}

// The option numbers are those of units_Click and UnitFor: 0 nautical, 1 statute, 2 metric. The
// flag picks the word for a speed instead of the one for a distance.
QString UnitWord(int option, bool speed) {
  const auto& t = shared().texts;
  switch (option) {
    case 1:
      return speed ? t.WordMH : t.WordM;
    case 2:
      return speed ? t.WordKmH : t.WordKm;
    default:
      return speed ? t.WordKts : t.WordNm;
  }
}

}  // namespace

gpssetup::gpssetup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpssetup"));
  setWindowTitle(QStringLiteral("Navigation"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("TabStrip1"));
  QWidget* frames[3];
  for (int i = 0; i < 3; ++i) {
    frames[i] = new QWidget(tabs_);
    frames[i]->setObjectName(QStringLiteral("Frame1(%1)").arg(i));
  }

  // ---- General ----
  QWidget* f = frames[0];
  posAut_ = MakeOption(f, QStringLiteral("pos_aut"), QStringLiteral("Automatic"));
  posMan_ = MakeOption(f, QStringLiteral("pos_man"), QStringLiteral("Manual"));
  interval_ = MakeField(f, QStringLiteral("interval"), this);
  griddist_ = MakeField(f, QStringLiteral("griddist"), this);
  gridlabel_ = MakeLabel(f, QStringLiteral("gridlabel"));
  testrate_ = MakeField(f, QStringLiteral("testrate"), this);
  vspeed_ = MakeField(f, QStringLiteral("vspeed"), this);
  speedlabel_ = MakeLabel(f, QStringLiteral("speedlabel"));
  oldcursor_ = MakeCheck(f, QStringLiteral("oldcursor"), QStringLiteral("Fixed arrow"));
  cursor_ = MakeField(f, QStringLiteral("cursor"));
  // A path holds as much as the System row's column: a program folder under a long home
  // path passes 50 characters easily.
  cursor_->setMaxLength(database::MainTextWidth(QStringLiteral("System"), QStringLiteral("Icon")));
  cursor_->setMaximumWidth(QWIDGETSIZE_MAX);
  // Double-clicks in the box reach eventFilter this way, where they open the file choice like the
  // button beside it.
  cursor_->installEventFilter(this);
  auto* browse = MakeButton(f, QStringLiteral("Command3"), QStringLiteral("...."));
  command3_ = browse;
  check1_ = MakeCheck(f, QStringLiteral("Check1"), QStringLiteral("Start with folder"));
  folder_ = new QComboBox(f);
  folder_->setObjectName(QStringLiteral("folder"));
  startlog_ = MakeCheck(f, QStringLiteral("startlog"), QStringLiteral("Start log at startup"));
  loginterval_ = MakeField(f, QStringLiteral("loginterval"), this);
  decimals_ = MakeField(f, QStringLiteral("decimals"), this);
  accuracy_ = MakeField(f, QStringLiteral("accuracy"), this);
  fsNormal_ = MakeOption(f, QStringLiteral("fs_normal"), QStringLiteral("Overview chart"));
  fsScale_ = MakeOption(f, QStringLiteral("fs_scale"), QStringLiteral("Detail chart"));
  {
    auto* g = new QGridLayout(f);
    // The row counter moves on with the last widget of each row, so a widget added to a row has to
    // go before the one that carries r++.
    int r = 0;
    g->addWidget(MakeLabel(f, QStringLiteral("Label18"), QStringLiteral("Positioning")), r, 0);
    g->addWidget(OptionBox(f, {posAut_, posMan_}), r++, 1, 1, 3);
    g->addWidget(MakeLabel(f, QStringLiteral("Label7"), QStringLiteral("Track interval")), r, 0);
    g->addWidget(interval_, r, 1);
    g->addWidget(MakeLabel(f, QStringLiteral("Label10"), QStringLiteral("Seconds")), r++, 2);
    g->addWidget(MakeLabel(f, QStringLiteral("Label16"), QStringLiteral("Grid distance")), r, 0);
    g->addWidget(griddist_, r, 1);
    g->addWidget(gridlabel_, r++, 2);
    g->addWidget(MakeLabel(f, QStringLiteral("Label11"), QStringLiteral("Testfile input")), r, 0);
    g->addWidget(testrate_, r, 1);
    g->addWidget(MakeLabel(f, QStringLiteral("Label12"), QStringLiteral("(Times/Second)")), r++, 2);
    g->addWidget(MakeLabel(f, QStringLiteral("Label17"), QStringLiteral("Speed")), r, 0);
    g->addWidget(vspeed_, r, 1);
    g->addWidget(speedlabel_, r++, 2);
    g->addWidget(oldcursor_, r, 0);
    g->addWidget(cursor_, r, 1, 1, 2);
    g->addWidget(browse, r++, 3);
    g->addWidget(check1_, r, 0);
    g->addWidget(folder_, r++, 1, 1, 3);
    g->addWidget(startlog_, r++, 0, 1, 2);
    g->addWidget(MakeLabel(f, QStringLiteral("Label5"), QStringLiteral("Log interval (seconds)")), r, 0);
    g->addWidget(loginterval_, r++, 1);
    g->addWidget(MakeLabel(f, QStringLiteral("Label2"), QStringLiteral("Decimals")), r, 0);
    g->addWidget(decimals_, r++, 1);
    g->addWidget(MakeLabel(f, QStringLiteral("Label4"), QStringLiteral("Track accuracy (pixels)")), r, 0);
    g->addWidget(accuracy_, r++, 1);
    g->addWidget(MakeLabel(f, QStringLiteral("Label8"), QStringLiteral("Chart search")), r, 0);
    g->addWidget(OptionBox(f, {fsNormal_, fsScale_}), r++, 1, 1, 3);
    // r is now the first unused row. Giving it the stretch keeps the rows at the top when another
    // page makes the dialog taller.
    g->setRowStretch(r, 1);
  }

  // ---- Navigation ----
  f = frames[1];
  nm_ = MakeOption(f, QStringLiteral("nm"), QStringLiteral("Nautical"));
  sm_ = MakeOption(f, QStringLiteral("sm"), QStringLiteral("Statute"));
  km_ = MakeOption(f, QStringLiteral("km"), QStringLiteral("Metric"));
  variation_ = MakeField(f, QStringLiteral("variation"), this);
  varE_ = MakeOption(f, QStringLiteral("var_e"), QStringLiteral("E"));
  varW_ = MakeOption(f, QStringLiteral("var_w"), QStringLiteral("W"));
  datum1_ = new QComboBox(f);
  datum1_->setObjectName(QStringLiteral("datum1"));
  offset_ = MakeField(f, QStringLiteral("offset"), this);
  auto* scalemin = MakeButton(f, QStringLiteral("scalemin"), QStringLiteral("<"));
  auto* scaleplus = MakeButton(f, QStringLiteral("scaleplus"), QStringLiteral(">"));
  auto* frame2 = new QGroupBox(QStringLiteral("Grid"), f);
  frame2->setObjectName(QStringLiteral("Frame2"));
  // The position in this list is the value stored as PositionGrid and in column "grid": 2 is UTM,
  // 3 is RD, 4 is NGR. Reordering the buttons would change the meaning of settings already stored.
  static const char* const kGrids[5] = {"ddmm", "ddmmss", "UTM", "RD", "NGR"};
  for (int i = 0; i < 5; ++i)
    grid_[size_t(i)] = MakeOption(frame2, QStringLiteral("grid(%1)").arg(i), QLatin1String(kGrids[i]));
  datum_ = new QComboBox(frame2);
  datum_->setObjectName(QStringLiteral("datum"));
  {
    auto* gl = new QVBoxLayout(frame2);
    gl->addWidget(OptionBox(frame2, {grid_[0], grid_[1], grid_[2], grid_[3], grid_[4]}));
    gl->addWidget(datum_);
    auto* g = new QGridLayout(f);
    int r = 0;
    g->addWidget(MakeLabel(f, QStringLiteral("Label6"), QStringLiteral("Units")), r, 0);
    g->addWidget(OptionBox(f, {nm_, sm_, km_}), r++, 1, 1, 3);
    g->addWidget(MakeLabel(f, QStringLiteral("Label9"), QStringLiteral("Variation")), r, 0);
    g->addWidget(variation_, r, 1);
    g->addWidget(OptionBox(f, {varE_, varW_}), r++, 2, 1, 2);
    g->addWidget(MakeLabel(f, QStringLiteral("Label1"), QStringLiteral("GPS Datum")), r, 0);
    g->addWidget(datum1_, r++, 1, 1, 3);
    g->addWidget(MakeLabel(f, QStringLiteral("Label3"), QStringLiteral("Local time (UTC+)")), r, 0);
    g->addWidget(offset_, r, 1);
    g->addWidget(scalemin, r, 2);
    g->addWidget(scaleplus, r++, 3);
    g->addWidget(frame2, r++, 0, 1, 4);
    g->setRowStretch(r, 1);
  }

  // ---- Extra ----
  f = frames[2];
  chartView_[0] = MakeOption(f, QStringLiteral("ChartView(0)"), QStringLiteral("Center"));
  chartView_[1] = MakeOption(f, QStringLiteral("ChartView(1)"), QStringLiteral("Margin"));
  margin_ = MakeField(f, QStringLiteral("EditMargin"), this);
  crosshairColor_ = MakeSwatch(f, QStringLiteral("EditCrosshairColor"), this);
  inverse_ = MakeCheck(f, QStringLiteral("CheckInverse"), QStringLiteral("Inverse"));
  // Made without a text here; the index is the value of ZoomMode.
  for (int i = 0; i < 3; ++i) zoom_[size_t(i)] = MakeOption(f, QStringLiteral("OptionZoom(%1)").arg(i));
  autoScrollOn_ = MakeCheck(f, QStringLiteral("CheckAutoScroll"), QStringLiteral("Enabled"));
  autoscroll_ = MakeField(f, QStringLiteral("EditAutoScroll"), this);
  {
    auto* g = new QGridLayout(f);
    int r = 0;
    g->addWidget(MakeLabel(f, QStringLiteral("LabelGPSCursor"), QStringLiteral("GPS cursor")), r++, 0, 1, 3);
    g->addWidget(OptionBox(f, {chartView_[0], chartView_[1]}), r, 0, 1, 2);
    g->addWidget(margin_, r++, 2);
    g->addWidget(MakeLabel(f, QStringLiteral("LabelCrosshair"), QStringLiteral("Crosshair")), r++, 0, 1, 3);
    g->addWidget(MakeLabel(f, QStringLiteral("LabelCrosshairColor"), QStringLiteral("Color")), r, 0);
    g->addWidget(crosshairColor_, r, 1);
    g->addWidget(inverse_, r++, 2);
    g->addWidget(MakeLabel(f, QStringLiteral("LabelZoom"), QStringLiteral("Marvessa zoom mode")), r++, 0, 1, 3);
    g->addWidget(OptionBox(f, {zoom_[0], zoom_[1], zoom_[2]}, true), r++, 0, 1, 3);
    g->addWidget(MakeLabel(f, QStringLiteral("LabelAutoScroll"), QStringLiteral("Auto Scroll")), r++, 0, 1, 3);
    g->addWidget(autoScrollOn_, r, 0);
    g->addWidget(MakeLabel(f, QStringLiteral("LabelAutoScrollSpeed"), QStringLiteral("Speed")), r, 1);
    g->addWidget(autoscroll_, r++, 2);
    g->setRowStretch(r, 1);
  }
  tabs_->addTab(frames[0], QStringLiteral("&General"));
  tabs_->addTab(frames[1], QStringLiteral("&Navigation"));
  tabs_->addTab(frames[2], QStringLiteral("Extra"));

  auto* ok = MakeButton(this, QStringLiteral("Command1"), QStringLiteral("&Ok"));
  auto* cancel = MakeButton(this, QStringLiteral("Command2"), QStringLiteral("&Cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* main = new QVBoxLayout(this);
  main->addWidget(tabs_);
  main->addLayout(buttons);
  // The dialog follows the layout's size hint, so it still adapts to the texts that Load sets, and
  // the user cannot resize it.
  main->setSizeConstraint(QLayout::SetFixedSize);

  ui::SetWindowButtons(this, ok, cancel);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(browse, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(scalemin, &QPushButton::clicked, this, [this] { scalemin_Click(); });
  connect(scaleplus, &QPushButton::clicked, this, [this] { scaleplus_Click(); });
  // clicked is emitted for the user's action only, not for setChecked. Load therefore calls these
  // handlers itself wherever it sets a button whose dependent widgets must follow.
  connect(check1_, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(oldcursor_, &QCheckBox::clicked, this, [this] { oldcursor_Click(); });
  for (int i = 0; i < 5; ++i) connect(grid_[size_t(i)], &QRadioButton::clicked, this, [this, i] { grid_Click(i); });
  connect(nm_, &QRadioButton::clicked, this, [this] { units_Click(0); });
  connect(sm_, &QRadioButton::clicked, this, [this] { units_Click(1); });
  connect(km_, &QRadioButton::clicked, this, [this] { units_Click(2); });
  // These two correct their text as soon as the user leaves the field or presses Enter; the other
  // numbers wait for Ok.
  connect(margin_, &QLineEdit::editingFinished, this, [this] { EditMargin_Validate(); });
  connect(autoscroll_, &QLineEdit::editingFinished, this, [this] { EditAutoScroll_Validate(); });

  // Initial states the loading may leave untouched.
  posMan_->setChecked(true);
  fsNormal_->setChecked(true);
  nm_->setChecked(true);
  varE_->setChecked(true);
  grid_[0]->setChecked(true);
  chartView_[0]->setChecked(true);
  zoom_[0]->setChecked(true);
  // Comes last because it writes to nearly every widget made above.
  Load();
}

gpssetup::~gpssetup() = default;

// Runs once, from the constructor. Lists are filled before an entry is selected in them, and
// switches are set before the boxes they enable or clear, since the handlers would otherwise wipe
// what was just filled in.
void gpssetup::Load() {
  const SharedState& sh = shared();
  const SettingsMirrors& s = sh.settings;
  SetWindowHelp(this, kHelpTopic);
  if (setupLink().setMenuEnabled) setupLink().setMenuEnabled(kMenuItem, false);
  // Enabled again as the window closes, not in its destructor, when the main window may
  // already be taking its children apart.
  connect(this, &QDialog::finished, this, [] {
    if (setupLink().setMenuEnabled) setupLink().setMenuEnabled(kMenuItem, true);
  });
  SetTexts_gpssetup(this);
  tabs_->setCurrentIndex(0);
  varE_->setText(sh.texts.WordE);
  varW_->setText(sh.texts.WordW);

  FillLookup(datum1_, QStringLiteral("Datums"), QStringLiteral("datum"));
  SelectByNumber(datum1_, s.ReceiverDatum);
  FillLookup(datum_, QStringLiteral("Ellipsoids"), QStringLiteral("ellipse"));
  SelectByNumber(datum_, s.GridEllipse);
  FillLookup(folder_, QStringLiteral("Folders"), QStringLiteral("folder"));
  // Filling the list selected its first entry; without a current folder none may be shown.
  folder_->setCurrentIndex(-1);
  if (s.FolderId != 0 && folder_->count() > 0) {
    check1_->setChecked(true);
    // Has to run before the search by name: it selects entry 0 and would undo the match.
    Check1_Click();
    for (int i = 0; i < folder_->count(); ++i)
      if (folder_->itemText(i) == s.FolderName) folder_->setCurrentIndex(i);
  }

  loginterval_->setText(QString::number(s.LogInterval));
  startlog_->setChecked(s.StartLog != 0);
  decimals_->setText(QString::number(s.PositionDecimals));
  accuracy_->setText(QString::number(s.ChartAccuracy));
  (s.SearchScale != 0 ? fsScale_ : fsNormal_)->setChecked(true);
  offset_->setText(QString::number(s.LocalTime));

  oldcursor_->setChecked(s.CursorSetting != 0);
  // Enables or clears the file name to suit the tick, so the stored name is put in afterwards.
  oldcursor_Click();
  if (s.CursorSetting != 0) cursor_->setText(s.VesselIcon);

  if (s.Positioning != 0) posAut_->setChecked(true);
  SelectedGrid = s.PositionGrid;
  // A stored value outside 0 to 4 would index past the five buttons, so it falls back to 0.
  // grid_Click then takes the value into SelectedGrid, which is what Ok stores, and sets the state
  // of the ellipsoid list.
  const int grid = s.PositionGrid >= 0 && s.PositionGrid <= 4 ? s.PositionGrid : 0;
  grid_[size_t(grid)]->setChecked(true);
  grid_Click(grid);
  interval_->setText(QString::number(s.TrackInterval));

  // Compared exactly, case included, with the texts kept in the settings. A unit that matches none
  // leaves the nautical button as the constructor set it.
  const QString units[3] = {QStringLiteral("Nm"), QStringLiteral("M"), QStringLiteral("Km")};
  QRadioButton* unitOptions[3] = {nm_, sm_, km_};
  for (int i = 0; i < 3; ++i)
    if (s.Units == units[i]) {
      unitOptions[i]->setChecked(true);
      units_Click(i);
    }

  griddist_->setText(FixedText(s.GridDistance, 2));
  testrate_->setText(QString::number(s.TestInterval));
  // The planned speed is kept for a factor of 1, that is in knots, and converted only for display:
  // 5 with the metric factor 1.852 makes 9.26. Ok divides by the factor again.
  vspeed_->setText(FixedText(double(s.UnitFactor) * double(s.PlanSpeed), 1));
  // The settings hold west as negative, while the field shows the size alone and the buttons the
  // side: -3.5 appears as 3.5 with W chosen. Zero counts as east.
  if (s.Variation >= 0) {
    variation_->setText(FieldNumber(s.Variation));
    varE_->setChecked(true);
  } else {
    variation_->setText(FieldNumber(-double(s.Variation)));
    varW_->setChecked(true);
  }

  chartView_[s.CenterChart ? 0 : 1]->setChecked(true);
  margin_->setText(FixedText(s.ViewMargin, 2));
  // The colour is kept in a member beside the swatch; the swatch only shows it, and Ok stores the
  // member.
  crosshairColour_ = ColorFromSetting(s.CrosshairColor);
  SetSwatchColour(crosshairColor_, crosshairColour_);
  inverse_->setChecked(s.CrosshairInverse);
  // Held to the three buttons that exist; other values show the first mode.
  zoom_[size_t(s.ZoomMode >= 0 && s.ZoomMode <= 2 ? s.ZoomMode : 0)]->setChecked(true);
  autoScrollOn_->setChecked(s.AutoScroll);
  autoscroll_->setText(QString::number(s.AutoScrollSpeed));
}

// The ellipsoid list can be changed for UTM only. Disabled, it keeps its selection, so Ok still
// stores the same ellipsoid for the other grids.
void gpssetup::grid_Click(int index) {
  datum_->setEnabled(index == 2);
  SelectedGrid = index;
}

// Only the unit words change; the figures in the fields stay as typed. Ok reads the speed in the
// unit chosen last, so 10 typed under knots and then switched to metric is taken as 10 km/h.
void gpssetup::units_Click(int option) {
  speedlabel_->setText(UnitWord(option, true));
  gridlabel_->setText(UnitWord(option, false));
}

// Turning the option off also drops the file name, so turning it on again starts with an empty
// box.
void gpssetup::oldcursor_Click() {
  const bool on = oldcursor_->isChecked();
  cursor_->setEnabled(on);
  command3_->setEnabled(on);
  if (!on) cursor_->clear();
}

// Ticking the box preselects the first folder, and clearing it removes the selection. Ok needs
// both the tick and a selected entry to store a folder.
void gpssetup::Check1_Click() {
  if (check1_->isChecked()) {
    if (folder_->count() > 0) folder_->setCurrentIndex(0);
    folder_->setEnabled(true);
  } else {
    folder_->setCurrentIndex(-1);
    folder_->setEnabled(false);
  }
}

void gpssetup::Command3_Click() {
  if (!setupLink().chooseFile) return;
  const auto chosen = setupLink().chooseFile(QDir::currentPath(), cursor_->text(), QStringLiteral("Icons|*.ICO"));
  // A cancelled dialog keeps the name that was there.
  if (chosen) cursor_->setText(*chosen);
}

// The choice goes to the member and the swatch only; the settings and the crosshair on screen
// change at Ok.
void gpssetup::EditCrosshairColor_Click() {
  if (!setupLink().chooseColor) return;
  if (const auto c = setupLink().chooseColor(crosshairColour_)) {
    crosshairColour_ = *c;
    SetSwatchColour(crosshairColor_, crosshairColour_);
  }
}

// Steps the offset down by one from the text now in the box. When no stepped text comes back, the
// box keeps what it has.
void gpssetup::scalemin_Click() {
  if (const auto t = SteppedOffset(offset_->text(), -1)) offset_->setText(*t);
}

void gpssetup::scaleplus_Click() {
  if (const auto t = SteppedOffset(offset_->text(), 1)) offset_->setText(*t);
}

// The text is set only when it differs, because setText drops the selection and the undo history
// of the field.
void gpssetup::EditMargin_Validate() {
  const QString t = CheckedMargin(margin_->text());
  if (t != margin_->text()) margin_->setText(t);
}

void gpssetup::EditAutoScroll_Validate() {
  const QString t = CheckedAutoScrollSpeed(autoscroll_->text());
  if (t != autoscroll_->text()) autoscroll_->setText(t);
}

// Nothing needs undoing, as the handlers write to widgets and members of this window only.
// reject() emits finished, which enables the menu item again.
void gpssetup::Command2_Click() { reject(); }

// Gives the caption of a field as it stands on screen, for the refusal message. A label that is
// not found gives an empty text.
QString gpssetup::fieldLabel(setup::NavField f) const {
  const auto label = [this](const char* name) {
    const auto* l = findChild<QLabel*>(QLatin1String(name));
    return l ? l->text() : QString();
  };
  switch (f) {
    case NavField::griddist:
      return label("Label16");
    case NavField::decimals:
      return label("Label2");
    case NavField::accuracy:
      return label("Label4");
    case NavField::offset:
      return label("Label3");
    case NavField::testrate:
      return label("Label11");
    case NavField::vspeed:
      return label("Label17");
    case NavField::variation:
      return label("Label9");
    case NavField::loginterval:
      return label("Label5");
    case NavField::interval:
      return label("Label7");
    case NavField::margin:
      return ViewMarginLabel();
    case NavField::autoscroll:
      return AutoScrollSpeedLabel();
    case NavField::None:
      break;
  }
  return {};
}

// The order of the stages keeps the database row and the settings in step: everything that can
// refuse comes before the first change to a mirror. The new values wait in locals until then.
void gpssetup::Command1_Click() {
  // Filled by position, and every member takes a text, so two entries swapped here would still
  // compile and be checked as each other's field.
  const NavigationTexts t{griddist_->text(), decimals_->text(),    accuracy_->text(), offset_->text(),
                          testrate_->text(), vspeed_->text(),      variation_->text(), loginterval_->text(),
                          interval_->text(), autoscroll_->text(),  margin_->text()};
  const NavigationCheck check = CheckNavigation(t, [this](NavField f) { return fieldLabel(f); });
  if (check.field != NavField::None) {
    // Indexed by the value of NavField, with None in slot 0. The order must match the enumeration,
    // or the message would point at the wrong field.
    QLineEdit* const fields[] = {nullptr,   griddist_, decimals_,  accuracy_,    offset_,    testrate_,
                                 vspeed_,   variation_, loginterval_, interval_, autoscroll_, margin_};
    RefuseField(fields[int(check.field)], check.message);
    return;
  }
  EditMargin_Validate();
  EditAutoScroll_Validate();
  const NavigationNumbers& n = check.numbers;
  SharedState& sh = shared();
  SettingsMirrors& s = sh.settings;

  // The vessel symbol: a picture from a readable picture file, else the drawn lines. A
  // picture named that cannot be used is told, and the window stays for another choice
  // (or the box cleared), rather than the lines stored in its place unsaid.
  int16_t cursorSetting = 0;
  QString icon = kNoIcon;
  QImage picture;
  // A ticked option with a blank name counts as no picture: the setting stays 0 and the icon stays
  // blank.
  if (oldcursor_->isChecked() && !cursor_->text().trimmed().isEmpty()) {
    QString reason;
    picture = ReadVesselPicture(cursor_->text(), reason);
    if (picture.isNull()) {
      ui::ShowMessage(VesselPictureNotUsableText(cursor_->text(), reason), ui::Icon::Information);
      // Ok can be pressed from another tab, so the page with the file name is brought forward
      // before its field takes the focus.
      if (QWidget* page = cursor_->parentWidget(); page && tabs_->indexOf(page) >= 0) tabs_->setCurrentWidget(page);
      cursor_->setFocus();
      return;
    }
    // -1 is the "on" value of these whole-number flags, as for Positioning, StartLog and
    // SearchScale below; tests elsewhere here compare with 0.
    cursorSetting = -1;
    icon = cursor_->text();
  }

  // Gives the unit text and its factor together, so the two cannot disagree when they are stored.
  const UnitChoice unit = UnitFor(sm_->isChecked() ? 1 : km_->isChecked() ? 2 : 0);
  // Back to the unit-free speed that the settings keep: 18.52 typed with a factor of 1.852 is
  // stored as 10. The factor is that of the new choice, not the one in use when the window opened.
  const float planSpeed = n.speed / unit.factor;
  // Puts back the sign that Load took off: 3.5 with W chosen becomes -3.5.
  const float variation = varW_->isChecked() ? -n.variation : n.variation;
  // With nothing selected in a list, the stored number is kept; the same holds for the ellipsoid
  // below.
  const int32_t receiverDatum =
      datum1_->currentIndex() >= 0 ? int32_t(datum1_->currentData().toLongLong()) : s.ReceiverDatum;
  const int32_t gridEllipse = datum_->currentIndex() >= 0 ? int32_t(datum_->currentData().toLongLong()) : s.GridEllipse;
  const int16_t positionGrid = int16_t(SelectedGrid);
  const int16_t positioning = posAut_->isChecked() ? -1 : 0;
  const int16_t startLog = startlog_->isChecked() ? -1 : 0;
  // Folder 0 with a blank name means no current folder. Both are set only for a ticked box with an
  // entry selected.
  int32_t folderId = 0;
  QString folderName = kNoIcon;
  if (check1_->isChecked() && folder_->currentIndex() >= 0) {
    folderId = int32_t(folder_->currentData().toLongLong());
    folderName = folder_->currentText();
  }

  // Row 1 of System first: when it cannot be written nothing changes and the window stays.
  if (const auto& db = sh.db.MainDb; db && db->IsOpen()) {
    try {
      auto rs = db->OpenRecordset(QStringLiteral("System"));
      rs->FindFirst(QStringLiteral("Id = 1"));
      // A missing row is created with ID 1, the number it is looked up by; an existing one is
      // opened for editing. Either way the fields take effect with the Update further down.
      if (rs->NoMatch()) {
        rs->AddNew();
        rs->SetField(QStringLiteral("ID"), 1);
      } else {
        rs->Edit();
      }
      rs->SetField(QStringLiteral("grid"), int(positionGrid));
      if (positionGrid == 2) rs->SetField(QStringLiteral("utm"), true);
      if (positionGrid == 3) rs->SetField(QStringLiteral("rd"), true);
      if (positionGrid == 4) rs->SetField(QStringLiteral("ngr"), true);
      rs->SetField(QStringLiteral("ellipse"), int(gridEllipse));
      rs->SetField(QStringLiteral("Track interval"), int(n.TrackInterval));
      rs->SetField(QStringLiteral("Test interval"), int(n.TestInterval));
      rs->SetField(QStringLiteral("units"), unit.units);
      rs->SetField(QStringLiteral("speed"), planSpeed);
      rs->SetField(QStringLiteral("variation"), variation);
      rs->SetField(QStringLiteral("Local time"), int(n.LocalTime));
      rs->SetField(QStringLiteral("Grid distance"), n.GridDistance);
      rs->SetField(QStringLiteral("folder"), int(folderId));
      rs->SetField(QStringLiteral("Folder name"), folderName);
      rs->SetField(QStringLiteral("GPS datum"), int(receiverDatum));
      // The position kept for the next start: where the vessel was last.
      const VesselPoint last = sh.nav.LastPosition().value_or(VesselPoint{});
      rs->SetField(QStringLiteral("latitude"), last.lat);
      rs->SetField(QStringLiteral("longitude"), last.lon);
      rs->SetField(QStringLiteral("cursor"), int(cursorSetting));
      if (!icon.isEmpty()) rs->SetField(QStringLiteral("Icon"), icon);
      rs->SetField(QStringLiteral("Positioning"), int(positioning));
      rs->SetField(QStringLiteral("Log interval"), int(n.LogInterval));
      rs->SetField(QStringLiteral("Start log"), int(startLog));
      rs->Update();
      rs->Close();
    } catch (const jet::Error& e) {
      // Leaving here keeps the mirrors, the menus and the vessel symbol as they were, and the
      // window stays open with the entries still in it.
      ShowErrorMessage(e);
      return;
    }
  }

  // Also reached when no database is open; the new settings then apply without having been written
  // to the row.
  s.StartLog = startLog;
  s.LogInterval = n.LogInterval;
  s.ReceiverDatum = receiverDatum;
  s.CursorSetting = cursorSetting;
  s.VesselIcon = icon;
  s.GridDistance = n.GridDistance;
  s.TestInterval = n.TestInterval;
  s.TrackInterval = n.TrackInterval;
  s.LocalTime = n.LocalTime;
  s.UnitFactor = unit.factor;
  s.Units = unit.units;
  s.PlanSpeed = planSpeed;
  s.Variation = variation;
  s.PositionGrid = positionGrid;
  s.GridEllipse = gridEllipse;
  s.Positioning = positioning;
  // The position decimals and the chart accuracy have no column in the row written above, and
  // neither do the search scale and the values of the Extra page; they change in the mirrors
  // alone.
  s.PositionDecimals = n.PositionDecimals;
  s.ChartAccuracy = n.ChartAccuracy;
  s.SearchScale = fsScale_->isChecked() ? -1 : 0;
  // Follows the search scale set on the line before, and is handed to both search menu items
  // further down.
  sh.texts.SearchChartCaption = s.SearchScale != 0 ? sh.texts.WordSearchChartDetail : sh.texts.WordSearchChartOverview;
  s.ViewMargin = n.margin;
  s.CenterChart = chartView_[0]->isChecked();
  s.CrosshairColor = ColorToSetting(crosshairColour_);
  s.CrosshairInverse = inverse_->isChecked();
  s.ZoomMode = zoom_[0]->isChecked() ? 0 : zoom_[1]->isChecked() ? 1 : 2;
  s.AutoScroll = autoScrollOn_->isChecked();
  s.AutoScrollSpeed = n.AutoScrollSpeed;

  const SetupLink& link = setupLink();
  // The second argument is true when the drawn lines are to be used; the picture is then a null
  // image.
  if (link.vesselSymbol) link.vesselSymbol(picture, cursorSetting != -1);
  // Called only with a picture, and after the symbol has been handed over.
  if (!picture.isNull() && link.currentposition) link.currentposition(false);
  if (link.crosshair) link.crosshair(crosshairColour_, s.CrosshairInverse);
  if (link.setMenuCaption) {
    // The search command appears under two menu names, and both have to show the same caption.
    link.setMenuCaption(QStringLiteral("ch_search"), sh.texts.SearchChartCaption);
    link.setMenuCaption(QStringLiteral("p_search"), sh.texts.SearchChartCaption);
  }
  if (link.rebuildToolbar) link.rebuildToolbar();
  // Last, because it ends the dialog and emits finished, which enables the menu item again.
  accept();
}

// The crosshair swatch and the icon box are told apart by pointer before the general case. The
// icon box is a line edit too, so its own branch returns early and keeps it out of the
// select-on-entry handling. A double-click there counts only while the box is enabled, in step
// with the browse button.
bool gpssetup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == crosshairColor_ && event->type() == QEvent::MouseButtonRelease) {
    EditCrosshairColor_Click();
    return true;
  }
  if (watched == cursor_) {
    if (event->type() == QEvent::MouseButtonDblClick && cursor_->isEnabled()) {
      Command3_Click();
      return true;
    }
    return QDialog::eventFilter(watched, event);
  }
  if (auto* e = qobject_cast<QLineEdit*>(watched)) {
    // Only the listed number fields select their text on focus; none opens a pad.
    if (e != offset_ && e != margin_ && e != autoscroll_) SelectAllOnEntry(e, event);
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace bw
