/*
 * Builds a dialog of six pages, one per talker, and copies filter values between its check boxes
 * and the shared settings. The constructor creates the pages and then Load fills them;
 * Command1_Click is where values go back, so Cancel has nothing to undo. The box arrays are flat,
 * with sentence k of talker t at t * kSlotsPerPage + k, while the settings matrices are indexed by
 * sentence first and talker second. DPT keeps its own boxes and its own matrix row, SlotDPT.
 */
#include "nmea/gpscnmea.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "nmea/commsetup.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/keypads/keypads.h"
#include "store/numbers.h"
#include "store/state.h"

namespace bw {

namespace {

// The position in this list is the sentence slot: the same k picks the caption, the box and the
// matrix row. Reordering the captions alone would put a filter under the wrong name.
const char* const kSentenceCaptions[gpscnmea::kSlotsPerPage] = {
    "DBS/K", "DBT", "GGA", "GLL", "GSA", "GSV", "HDM", "HDT", "HSC", "MMB", "MTW",
    "RMA",   "RMB", "RMC", "RSD", "TLL", "TTM", "VHW", "VLW", "VTG", "VWR", "ZDA"};

QString element(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

// Table values 0 off, 1 on, 2 on because "All NMEA" is (a greyed box).
void showValue(QCheckBox* box, int value) {
  // Setting the partial state also turns on the box's tristate mode. The other branch turns it off
  // again, so that a freed box goes only between on and off when clicked.
  if (value == 2) {
    box->setCheckState(Qt::PartiallyChecked);
  } else {
    box->setTristate(false);
    box->setChecked(value != 0);
  }
}

// The inverse of showValue, so a greyed box is stored as 2 and comes back greyed at the next Load.
int16_t valueOf(const QCheckBox* box) {
  switch (box->checkState()) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    default:
      return 0;
  }
}

// Greys every output box of a page ("All NMEA" on) or ticks and frees them all.
void setAllOutputs(QCheckBox* const* boxes, int count, QCheckBox* dpt, bool all) {
  // Switching "All NMEA" off sets every output to 1; the selection that stood before it was
  // switched on is not brought back.
  for (int k = 0; k < count; ++k) {
    showValue(boxes[k], all ? 2 : 1);
    boxes[k]->setEnabled(!all);
  }
  showValue(dpt, all ? 2 : 1);
  dpt->setEnabled(!all);
}

// Upper-cases what is typed into a talker id field.
class UpperCaseFilter : public QObject {
 public:
  using QObject::QObject;
  // Handles entering the field and the double-click; the upper-casing is done by the textEdited
  // handler in buildPage. Returning true for the double-click keeps the line edit from also
  // selecting a word.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field) return false;
    SelectAllOnEntry(field, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
      OpenKeyboard(field);
      return true;
    }
    return false;
  }
};

}  // namespace

gpscnmea::gpscnmea(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpscnmea"));
  setWindowTitle(QStringLiteral("Setup NMEA"));

  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("TabStrip1"));
  tabs_->setExpanding(false);
  stack_ = new QStackedWidget(this);
  // The tabs start without captions. They get their text from the id fields, whose textChanged
  // handler runs when Load sets the ids.
  for (int t = 0; t < 6; ++t) {
    tabs_->addTab(QString());
    stack_->addWidget(buildPage(t));
  }

  auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* main = new QVBoxLayout(this);
  main->addWidget(tabs_);
  main->addWidget(stack_);
  main->addLayout(buttons);

  connect(tabs_, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });
  ui::SetWindowButtons(this, nullptr, nullptr);

  Load();
}

QWidget* gpscnmea::buildPage(int t) {
  auto* page = new QWidget(this);
  page->setObjectName(element("Picture1", t));
  auto* v = new QVBoxLayout(page);

  auto* idRow = new QHBoxLayout;
  auto* caption = new QLabel(QStringLiteral("Talker id"), page);
  caption->setObjectName(element("Label1", t));
  QLineEdit* id = idin_[size_t(t)] = new QLineEdit(page);
  id->setObjectName(element("idin", t));
  id->setMaximumWidth(60);
  // The filter is a child of the field it watches, so both go together.
  id->installEventFilter(new UpperCaseFilter(id));
  // textEdited comes only from the user's typing, so the setText below does not call this handler
  // again. setText moves the cursor to the end, hence the restore: without it, a letter typed in
  // the middle of an id would throw the cursor behind the last one.
  connect(id, &QLineEdit::textEdited, id, [id](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int cursor = id->cursorPosition();
    id->setText(upper);
    id->setCursorPosition(cursor);
  });
  // The field's own text: the argument may be stale when the upper-casing rewrote it.
  connect(id, &QLineEdit::textChanged, this, [this, t, id] { tabs_->setTabText(t, id->text()); });
  QCheckBox* all = allnmea_[size_t(t)] = new QCheckBox(QStringLiteral("All NMEA"), page);
  all->setObjectName(element("allnmea", t));
  // clicked is not sent by setChecked, so Load can set this box without allnmea_Click replacing
  // the output values.
  connect(all, &QCheckBox::clicked, this, [this, t] { allnmea_Click(t); });
  idRow->addWidget(caption);
  idRow->addWidget(id);
  idRow->addStretch(1);
  idRow->addWidget(all);
  v->addLayout(idRow);

  const auto frame = [&](const char* name, const char* boxName, const char* dptName, const QString& title,
                         std::array<QCheckBox*, 6 * kSlotsPerPage>& boxes, std::array<QCheckBox*, 6>& dpt) {
    auto* box = new QGroupBox(title, page);
    box->setObjectName(element(name, t));
    auto* g = new QGridLayout(box);
    // The loop runs one step past the sentence slots, and that last step makes the DPT box: k = 22
    // lands in row 3, column 4. For the others, talker 2 with k = 3 is stored at 2 * 22 + 3 = 47.
    for (int k = 0; k <= kSlotsPerPage; ++k) {
      auto* check = new QCheckBox(k < kSlotsPerPage ? QLatin1String(kSentenceCaptions[k]) : QLatin1String("DPT"), box);
      if (k < kSlotsPerPage) {
        check->setObjectName(element(boxName, t * kSlotsPerPage + k));
        boxes[size_t(t * kSlotsPerPage + k)] = check;
      } else {
        check->setObjectName(QLatin1String(dptName) + QString::number(t));
        dpt[size_t(t)] = check;
      }
      g->addWidget(check, k / 6, k % 6);
    }
    v->addWidget(box);
  };
  frame("Frame1", "nmeain", "DPTin", QStringLiteral("NMEA input"), nmeain_, dptIn_);
  frame("Frame2", "nmeaout", "DPTout", QStringLiteral("NMEA output"), nmeaout_, dptOut_);
  return page;
}

void gpscnmea::Load() {
  SetTexts_gpscnmea(this);
  stack_->setCurrentIndex(0);
  tabs_->setCurrentIndex(0);
  const SettingsMirrors& s = shared().settings;
  for (int t = 0; t < 6; ++t) {
    for (int k = 0; k < kSlotsPerPage; ++k) {
      showValue(nmeain_[size_t(t * kSlotsPerPage + k)], s.NmeaInMatrix[size_t(k)][size_t(t)]);
      showValue(nmeaout_[size_t(t * kSlotsPerPage + k)], s.NmeaOutMatrix[size_t(k)][size_t(t)]);
    }
    showValue(dptIn_[size_t(t)], s.NmeaInMatrix[SlotDPT][size_t(t)]);
    showValue(dptOut_[size_t(t)], s.NmeaOutMatrix[SlotDPT][size_t(t)]);
  }
  for (int t = 0; t < 6; ++t) {
    idin_[size_t(t)]->setText(s.TalkerIn[size_t(t)]);
    const bool all = s.AllNmeaFlags[size_t(t)] != 0;
    allnmea_[size_t(t)]->setChecked(all);
    // This comes after the stored values have been shown, since it overrides them: with the flag
    // set, each output box shows 2 and is disabled whatever the matrix holds.
    if (all) setAllOutputs(&nmeaout_[size_t(t * kSlotsPerPage)], kSlotsPerPage, dptOut_[size_t(t)], true);
  }
}

void gpscnmea::allnmea_Click(int t) {
  setAllOutputs(&nmeaout_[size_t(t * kSlotsPerPage)], kSlotsPerPage, dptOut_[size_t(t)],
                allnmea_[size_t(t)]->isChecked());
}

void gpscnmea::TabStrip1_Click() { stack_->setCurrentIndex(tabs_->currentIndex()); }

void gpscnmea::Command1_Click() {
  // Every id is checked before anything is written, so a refused id leaves the settings untouched.
  // The tab is switched first, because a field on a hidden page cannot take the focus.
  for (int t = 0; t < 6; ++t) {
    if (!nmea::ValidTalkerId(idin_[size_t(t)]->text())) {
      ui::Beep();
      tabs_->setCurrentIndex(t);
      idin_[size_t(t)]->setFocus();
      return;
    }
  }
  SettingsMirrors& s = shared().settings;
  for (int t = 0; t < 6; ++t) {
    for (int k = 0; k < kSlotsPerPage; ++k) {
      s.NmeaInMatrix[size_t(k)][size_t(t)] = valueOf(nmeain_[size_t(t * kSlotsPerPage + k)]);
      s.NmeaOutMatrix[size_t(k)][size_t(t)] = valueOf(nmeaout_[size_t(t * kSlotsPerPage + k)]);
    }
    // The one id field serves both directions.
    s.TalkerIn[size_t(t)] = idin_[size_t(t)]->text();
    s.TalkerOut[size_t(t)] = idin_[size_t(t)]->text();
    s.AllNmeaFlags[size_t(t)] = allnmea_[size_t(t)]->isChecked() ? 1 : 0;
    s.NmeaInMatrix[SlotDPT][size_t(t)] = valueOf(dptIn_[size_t(t)]);
    s.NmeaOutMatrix[SlotDPT][size_t(t)] = valueOf(dptOut_[size_t(t)]);
  }
  accept();
}

// The base class is named outright: a plain reject() would call the override below, which calls
// this method again without end.
void gpscnmea::Command2_Click() { QDialog::reject(); }

void gpscnmea::reject() { Command2_Click(); }

}  // namespace bw
