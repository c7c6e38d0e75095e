// The colour and line-width set-up `gpscolor`.
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/setup/setuplink.h"
#include "platform/ui/windowkeys.h"
#include "store/setup/setupwidgets.h"
#include "store/setup/setupwindows.h"
#include "store/state.h"
#include "store/typednumber.h"
#include "texts/setup_texts.h"

namespace bw {

using namespace setup;

namespace {

// Lets the user choose a colour and a line width for nine kinds of drawn item and keeps them in
// the shared settings mirrors. One table ties each row's two boxes to the two settings fields they
// edit, so building, filling, checking and storing all walk the same nine indexes. The constructor
// fills the boxes from the mirrors, and a click on a swatch arrives through the event filter and
// changes that swatch alone. Ok checks every width before it copies colours and widths back;
// Cancel just closes. The window's own menu item is disabled while it is open.
const QString kMenuItem = QStringLiteral("s_colors");

struct Pen {
  int caption;  // index of the row's caption `Label1(i)`: the captions are numbered apart from the rows
  // Object names, by which the two boxes can be found in the window.
  const char* colourBox;
  const char* widthBox;
  // Pointers to members: `s.*kPens[i].colour` reaches the field in whichever SettingsMirrors is at
  // hand, so loading and storing need no code per pen. The loops and arrays below are fixed at
  // nine rows, however, and have to grow with the table.
  int32_t SettingsMirrors::*colour;
  int32_t SettingsMirrors::*width;
};
// The rows top to bottom, each with its caption beside its own pen.
const Pen kPens[9] = {
    {0, "col_wps", "width_wps", &SettingsMirrors::ColorWaypoints, &SettingsMirrors::WidthWaypoints},
    {1, "col_rts", "width_rts", &SettingsMirrors::ColorRoutes, &SettingsMirrors::WidthRoutes},
    {3, "col_ctr", "width_ctr", &SettingsMirrors::ColorCurrentTrack, &SettingsMirrors::WidthCurrentTrack},
    {4, "col_dtr", "width_dtr", &SettingsMirrors::ColorDrawTrack, &SettingsMirrors::WidthDrawTrack},
    {5, "col_dfx", "width_dfx", &SettingsMirrors::ColorDrawFix, &SettingsMirrors::WidthDrawFix},
    {6, "col_wpp", "width_wpp", &SettingsMirrors::ColorProximity, &SettingsMirrors::WidthProximity},
    {7, "col_pos", "width_pos", &SettingsMirrors::ColorPosition, &SettingsMirrors::WidthPosition},
    {2, "col_cir", "width_cir", &SettingsMirrors::ColorCircles, &SettingsMirrors::WidthCircles},
    {8, "col_rdr", "width_rdr", &SettingsMirrors::ColorRadar, &SettingsMirrors::WidthRadar},
};

}  // namespace

gpscolor::gpscolor(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpscolor"));
  setWindowTitle(QStringLiteral("Color / Width"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* g = new QGridLayout;
  g->addWidget(MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("Color")), 0, 1);
  g->addWidget(MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("Width")), 0, 2);
  for (int i = 0; i < 9; ++i) {
    // The caption follows the table, not the row: row 2 carries Label1(3) and row 7 carries
    // Label1(2). Grid row 0 holds the column headings, hence i + 1.
    g->addWidget(MakeLabel(this, QStringLiteral("Label1(%1)").arg(kPens[i].caption)), i + 1, 0);
    colour_[size_t(i)] = MakeSwatch(this, QLatin1String(kPens[i].colourBox), this);
    width_[size_t(i)] = MakeField(this, QLatin1String(kPens[i].widthBox), this);
    g->addWidget(colour_[size_t(i)], i + 1, 1);
    g->addWidget(width_[size_t(i)], i + 1, 2);
  }
  auto* ok = MakeButton(this, QStringLiteral("Command1"), QStringLiteral("&Ok"));
  auto* cancel = MakeButton(this, QStringLiteral("Command2"), QStringLiteral("&Cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(g);
  main->addLayout(buttons);
  // The dialog is held at the layout's size hint, so texts set further down can still widen it,
  // while the user cannot resize it.
  main->setSizeConstraint(QLayout::SetFixedSize);
  ui::SetWindowButtons(this, ok, cancel);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });

  SetWindowHelp(this, 1047);
  // The callbacks of the link may be unset, so each is tested before it is called.
  if (setupLink().setMenuEnabled) setupLink().setMenuEnabled(kMenuItem, false);
  // Enabled again as the window closes, not in its destructor, when the main window may
  // already be taking its children apart.
  connect(this, &QDialog::finished, this, [] {
    if (setupLink().setMenuEnabled) setupLink().setMenuEnabled(kMenuItem, true);
  });
  SetTexts_gpscolor(this);
  const SettingsMirrors& s = shared().settings;
  for (int i = 0; i < 9; ++i) {
    SetSwatchColour(colour_[size_t(i)], ColorFromSetting(s.*kPens[i].colour));
    width_[size_t(i)]->setText(QString::number(s.*kPens[i].width));
  }
}

gpscolor::~gpscolor() = default;

// Changes the swatch only. The swatch itself holds the pending choice until Ok reads it back with
// SwatchColour, so Cancel has nothing to undo.
void gpscolor::ChooseColor(QLabel* box) {
  if (!setupLink().chooseColor) return;
  // A cancelled dialog keeps the box's colour.
  if (const auto c = setupLink().chooseColor(SwatchColour(box))) SetSwatchColour(box, *c);
}

// The first refused width ends the routine with the window open and the mirrors untouched: with a
// bad entry in row 4, the good widths of rows 0 to 3 are not stored either.
void gpscolor::Command1_Click() {
  SettingsMirrors& s = shared().settings;
  // Every width is checked before any pen changes.
  std::array<int32_t, 9> widths{};
  for (int i = 0; i < 9; ++i) {
    QLineEdit* field = width_[size_t(i)];
    if (const auto w = TypedNumberIn(field->text(), kLineWidthRange)) {
      widths[size_t(i)] = int32_t(*w);
      continue;
    }
    // The refusal names the field by the captions now on screen, so it follows the language of the
    // window.
    const auto* row = findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(kPens[i].caption));
    const auto* column = findChild<QLabel*>(QStringLiteral("Label3"));
    RefuseField(field, TypedNumberRefusalText(FieldInGroupLabel(column ? column->text() : QString(),
                                                                row ? row->text() : QString()),
                                              kLineWidthRange));
    return;
  }
  for (int i = 0; i < 9; ++i) s.*kPens[i].colour = ColorToSetting(SwatchColour(colour_[size_t(i)]));
  for (int i = 0; i < 9; ++i) s.*kPens[i].width = widths[size_t(i)];
  closeWindow();
}

void gpscolor::Command2_Click() { closeWindow(); }

// Inside an MDI area the parent is the frame around the dialog, and it is the frame that has to
// close; it closes the dialog with it. Closing a visible QDialog goes through reject(), which
// emits finished and so enables the menu item again.
void gpscolor::closeWindow() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

// The class of the watched widget tells the boxes apart: a label is a swatch, a line edit is a
// width. A handled event is swallowed by returning true; the rest go on to QDialog.
bool gpscolor::eventFilter(QObject* watched, QEvent* event) {
  if (auto* box = qobject_cast<QLabel*>(watched)) {
    if (event->type() == QEvent::MouseButtonRelease) {
      ChooseColor(box);
      return true;
    }
  } else if (auto* e = qobject_cast<QLineEdit*>(watched)) {
    if (NumberFieldEvent(e, event)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace bw
