/*
 * Shows the vessel's instrument values on five tabbed panels, one of them a wind dial. The
 * constructor files each value label under its element number; once a second the timer fetches
 * pairs of element number and text and writes each text into the label with that number. The five
 * frames lie on the same rectangle, and a tab change hides them all before showing one. The same
 * tick sets or clears the dial's arrow for the mode the two radio buttons choose. Closing or
 * destroying the window stops the timer and enables its menu item again, once.
 */
#include "guidance/gpsinstr.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include "geodesy/position.h"
#include "geodesy/positionlabel.h"
#include "geodesy/positionsetup.h"
#include "geodesy/windowfields.h"
#include "guidance/autopilotlogic.h"
#include "guidance/instrumentvalues.h"
#include "guidance/winddial.h"
#include "nmea/vesselheading.h"
#include "platform/ui/windowkeys.h"
#include "store/setup/setupwidgets.h"
#include "store/state.h"
#include "texts/instrumenttexts.h"

namespace bw {

namespace {

constexpr int kDesignWidth = 4884, kDesignHeight = 3864;  // twips
constexpr int kRow = 19;                                  // pixels between rows
constexpr int kCaptionX = 8, kValueX = 160, kTrueX = 240;

QLabel* makeLabel(QWidget* parent, const QString& name, int x, int y, int width) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(x, y, width, kRow - 2);
  return l;
}

}  // namespace

gpsinstr::gpsinstr(QWidget* parent)
    : QWidget(parent), tabs_(new QTabBar(this)), dial_(nullptr), timer1_(new QTimer(this)) {
  setObjectName(QStringLiteral("gpsinstr"));
  setup::SetWindowHelp(this, 1104);
  loading = true;
  SetMainMenuEnabled(QStringLiteral("c_instr"), false);

  const int width = kDesignWidth / 15, height = kDesignHeight / 15;
  tabs_->setObjectName(QStringLiteral("TabStrip1"));
  tabs_->setGeometry(4, 4, width - 8, 24);
  tabs_->setDrawBase(true);
  tabs_->setExpanding(false);
  tabs_->setUsesScrollButtons(false);
  QFont tabFont = tabs_->font();
  tabFont.setPointSizeF(tabFont.pointSizeF() * 0.8);
  tabs_->setFont(tabFont);
  for (int t = 0; t < 5; ++t) tabs_->addTab(QString());
  const QRect frameRect(4, 30, width - 8, height - 34);
  // Frames are filed under their own numbers, 1 to 5, so the loops over them start at 1.
  for (int f = 1; f <= 5; ++f) {
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame%1").arg(f));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(frameRect);
    frames_[size_t(f)] = frame;
  }
  auto caption = [](QFrame* frame, int element, int row) {
    makeLabel(frame, QStringLiteral("Label1(%1)").arg(element), kCaptionX, 8 + row * kRow, kValueX - kCaptionX - 4);
  };
  // Filing the label in values_ is what lets Timer1_Timer reach it; a label made without this
  // would stay without refreshed text. Row 2 lies at 8 + 2 * 19 = 46 pixels.
  auto value = [this](QFrame* frame, int element, int row, int x = kValueX, int w = 140) {
    values_[size_t(element)] = makeLabel(frame, QStringLiteral("Label2(%1)").arg(element), x, 8 + row * kRow, w);
  };
  // Trip.
  {
    QFrame* f = frames_[2];
    // Each pair is a caption element and a value element. The two numberings differ, so the second
    // row puts Label1(16) beside Label2(20).
    const int rows[][2] = {{10, 13}, {16, 20}, {12, 15}, {13, 16}, {14, 17}, {11, 14}};
    for (int r = 0; r < 6; ++r) {
      caption(f, rows[r][0], r);
      value(f, rows[r][1], r);
    }
    auto* reset = new QPushButton(f);
    reset->setObjectName(QStringLiteral("Command1"));
    reset->setGeometry(kValueX, 8 + 6 * kRow + 6, 90, 24);
    connect(reset, &QPushButton::clicked, this, [this] { Command1_Click(); });
  }
  // Instruments.
  {
    QFrame* f = frames_[3];
    const int rows[][2] = {{0, 0}, {8, 8}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 9}};
    for (int r = 0; r < 7; ++r) {
      caption(f, rows[r][0], r);
      value(f, rows[r][1], r);
    }
  }
  // Apparent and true wind, in two columns under their headings.
  {
    QFrame* f = frames_[1];
    makeLabel(f, QStringLiteral("Label4"), kValueX - 30, 8, 70);
    makeLabel(f, QStringLiteral("Label3"), kTrueX, 8, 60);
    // Caption, left value and right value, where -1 means no right value. Rows are placed at r + 1
    // because row 0 holds the headings. A left value starts at 130 and is 106 wide, ending at 236,
    // just before the right column at 240.
    const int rows[][3] = {{5, 5, 10}, {18, 22, -1}, {6, 6, 11}, {7, 7, 12}, {15, 18, 19}, {17, 21, -1}};
    for (int r = 0; r < 6; ++r) {
      caption(f, rows[r][0], r + 1);
      value(f, rows[r][1], r + 1, kValueX - 30, kTrueX - kValueX + 26);
      if (rows[r][2] >= 0) value(f, rows[r][2], r + 1, kTrueX, 70);
    }
  }
  // The dial.
  {
    QFrame* f = frames_[4];
    // The dial is square, sized by the frame's height less a margin of 6 pixels above and below;
    // the radio buttons stand to its right.
    const int side = frameRect.height() - 12;
    dial_ = new WindDial(f);
    dial_->setGeometry(6, 6, side, side);
    ab_ = new QRadioButton(f);
    ab_->setObjectName(QStringLiteral("ab"));
    ab_->setGeometry(side + 16, 20, 90, 22);
    ab_->setChecked(true);
    rel_ = new QRadioButton(f);
    rel_->setObjectName(QStringLiteral("rel"));
    rel_->setGeometry(side + 16, 46, 90, 22);
    connect(ab_, &QRadioButton::clicked, this, [this] { ab_Click(); });
    connect(rel_, &QRadioButton::clicked, this, [this] { rel_Click(); });
  }
  // Receiver values.
  {
    QFrame* f = frames_[5];
    const int rows[][2] = {{19, 23}, {21, 25}, {22, 26}, {23, 27}, {24, 28}, {20, 24}};
    for (int r = 0; r < 6; ++r) {
      caption(f, rows[r][0], r);
      value(f, rows[r][1], r, 90, 200);
    }
    // Its caption is the window's own.
    if (auto* hdop = f->findChild<QLabel*>(QStringLiteral("Label1(20)"))) hdop->setText(QStringLiteral("HDOP"));
  }

  SetTexts_gpsinstr(this);
  ui::SetWindowButtons(this, nullptr, nullptr);
  // The receiver's position shows whole under the user's grid and decimals: its row, the
  // frames and the window widen by what it needs beyond its designed room.
  if (QLabel* shown = values_[size_t(kPosition)]) {
    // This control is never shown: it only carries the user's position settings for the
    // measurement and goes at the end of the block.
    position formatter;
    SetupPositionControl(formatter, 0);
    positionExtra_ = PositionLabelShortfall(*shown, formatter);
    shown->resize(shown->width() + positionExtra_, shown->height());
    tabs_->resize(tabs_->width() + positionExtra_, tabs_->height());
    for (int f = 1; f <= 5; ++f) frames_[size_t(f)]->resize(frameRect.width() + positionExtra_, frameRect.height());
  }
  resize(width + positionExtra_, height);
  // The controls are recorded after the widening, so that the recorded layout includes the extra
  // room.
  RecordControlStates(this);
  loading = false;
  // The first tab is shown by a direct call, since the strip already stands at index 0 and would
  // signal no change. Signal indexes count from 0 and tab numbers from 1, hence the + 1 below.
  TabStrip1_Click(1);
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { TabStrip1_Click(index + 1); });
  // The dial's mode is set before the first refresh, which reads it to choose the arrow's angle.
  drawwind();
  Timer1_Timer();  // the values show at once, not a second later

  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  timer1_->start();
}

gpsinstr::~gpsinstr() {
  if (!unloaded_) Unload();
}

QSize gpsinstr::sizeHint() const { return {kDesignWidth / 15 + positionExtra_, kDesignHeight / 15}; }

// Also works when called from code: moving the strip to the tab signals a change and enters here
// once more, and then the index already matches, which ends it. Tab 3 shows frame 1, the wind; a
// number outside 1 to 5 changes nothing.
void gpsinstr::TabStrip1_Click(int tab) {
  // Tab number to frame: trip, instruments, wind, dial, receiver.
  static const int frameOfTab[6] = {0, 2, 3, 1, 4, 5};
  if (tab < 1 || tab > 5) return;
  for (int f = 1; f <= 5; ++f) frames_[size_t(f)]->hide();
  frames_[size_t(frameOfTab[tab])]->show();
  if (tabs_->currentIndex() != tab - 1) tabs_->setCurrentIndex(tab - 1);
}

void gpsinstr::Command1_Click() {
  // The trip starts again at the main window's next tick with input.
  shared().nav.LogDistance = 0;
  shared().mainwin.TripStartTime = QDateTime();
}

void gpsinstr::drawwind() { dial_->setRelative(false); }

void gpsinstr::ab_Click() { drawwind(); }

// Only the mode is switched here; the angle that belongs to it is fetched at the next tick, up to
// a second later.
void gpsinstr::rel_Click() { dial_->setRelative(true); }

void gpsinstr::Timer1_Timer() {
  // Elements outside the array or without a label on the panels are skipped, so the list of texts
  // may hold more than the window shows.
  for (const auto& [element, text] : InstrumentPanelTexts())
    if (element >= 0 && element < int(values_.size()) && values_[size_t(element)])
      values_[size_t(element)]->setText(text);
  // No arrow for a wind that is not current, nor on the compass dial for a direction
  // reckoned from no current heading or course.
  if (const std::optional<float> arrow = PanelArrowAngle(dial_->relative()))
    dial_->setArrow(*arrow);
  else
    dial_->clearArrow();
}

void gpsinstr::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RescaleFormControls(this, *this);
  // The dial is drawn afresh at its new size; the next refresh puts the arrow back.
}

void gpsinstr::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

// Reached from closeEvent or the destructor, whichever comes first; the flag keeps the second from
// enabling the menu item again.
void gpsinstr::Unload() {
  unloaded_ = true;
  timer1_->stop();
  SetMainMenuEnabled(QStringLiteral("c_instr"), true);
}

}  // namespace bw
