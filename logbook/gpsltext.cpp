#include "logbook/gpsltext.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "logbook/logselection.h"
#include "nmea/readings.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/logentrytypes.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/logbook_texts.h"

namespace bw::logbook {

gpsltext::gpsltext(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("gpsltext"));
  auto label = [this](const char* name, const char* designed) {
    auto* l = new QLabel(QLatin1String(designed), this);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  QLabel* label3 = label("Label3", "Position");
  position_ = label("position", "");
  QLabel* label1 = label("Label1", "Entry");
  Combo1_ = new QComboBox(this);
  Combo1_->setObjectName(QStringLiteral("Combo1"));
  Combo1_->setEditable(false);
  ltext_ = new QPlainTextEdit(this);
  ltext_->setObjectName(QStringLiteral("ltext"));
  ltext_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ltext_->setLineWrapMode(QPlainTextEdit::NoWrap);
  ltext_->setMinimumSize(360, 140);
  ltext_->installEventFilter(this);
  auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
  ok->setObjectName(QStringLiteral("ok"));
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  // Only turns the latitude and longitude into the position text; never shown.
  Position1_ = new position(this);
  Position1_->setObjectName(QStringLiteral("Position1"));
  Position1_->hide();

  auto* grid = new QGridLayout;
  grid->addWidget(label3, 0, 0);
  grid->addWidget(position_, 0, 1);
  grid->addWidget(label1, 1, 0);
  grid->addWidget(Combo1_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(grid);
  main->addWidget(ltext_, 1);
  main->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { ok_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { cancel_Click(); });

  SetHelpContext(this, 1086);
  SetTexts_gpsltext(this);
  // Cancel answers Esc (the close box only closes); Ok is no default button.
  ui::SetWindowButtons(this, nullptr, cancel);
  SetupPositionControl(*Position1_, 0);

  // The user's own types, sorted; the program's own are not offered.
  QList<QPair<QString, int>> types;
  QStringList callNames;  // a call's rows are filed under the called entry's name
  if (const auto db = shared().db.MainDb; db && db->IsOpen()) {
    try {
      std::unique_ptr<jet::Recordset> rs = db->OpenRecordset(QStringLiteral("Log entry types"));
      while (!rs->Eof()) {
        const QString d = rs->Field(QStringLiteral("description")).toString();
        if (!IsAutomaticEntryType(d)) types.append({d, int(rs->Field(QStringLiteral("Entry type")).toLong())});
        rs->MoveNext();
      }
      for (const auto& row : db->QueryNative(QStringLiteral("SELECT Name FROM Telephone WHERE Name IS NOT NULL")))
        callNames << row.first().toString();
    } catch (const jet::Error&) {
      // A table that cannot be read offers what was read.
    }
  }
  std::stable_sort(types.begin(), types.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  for (const auto& [d, key] : types) Combo1_->addItem(d, key);
  // The first of the user's own types: a type the program files its own rows under (the
  // receiver's "Gps", a "MOB" after a man overboard) stays in the list but is never chosen
  // for the user, and without a type of the user's nothing is chosen.
  int first = -1;
  for (int i = 0; i < Combo1_->count() && first < 0; ++i)
    if (!IsProgramEntryType(Combo1_->itemText(i), callNames)) first = i;
  Combo1_->setCurrentIndex(first);

  auto& w = shared().mainwin;
  // Where the vessel is now: while a source runs only its current fix, never the last run's
  // position nor the last fix of a GPS that stopped among the instruments; with none running
  // (stopped at the berth, the file ended) where it was last.
  if (w.MarkLat == 0 && w.MarkLon == 0) {
    if (const std::optional<VesselPoint> vessel = Readings().Position()) {
      w.MarkLat = vessel->lat;
      w.MarkLon = vessel->lon;
    }
  }
  // The entry's point is taken once, here: what runs while the window stands (a window
  // closing clears the shared value as it goes) must not take the entry's point with it.
  markLat_ = w.MarkLat;
  markLon_ = w.MarkLon;
  if (hasPosition()) {
    Position1_->setLatitude(markLat_);
    Position1_->setLongitude(markLon_);
    Position1_->InitGrid();
    position_->setText(Position1_->positionText());
  } else {
    // Before the first fix: a remark needs no position, and the row is stored without one
    // rather than at 0° N 0° E.
    position_->setText(LogEntryWithoutPositionText());
  }
  adjustSize();
  setFixedSize(sizeHint());
}

gpsltext::~gpsltext() { Unload(); }

bool gpsltext::hasPosition() const { return markLat_ != 0 || markLon_ != 0; }

bool gpsltext::typeChosen() {
  if (Combo1_->currentIndex() >= 0) return true;
  // Without a type the row could never be listed again: the user makes one first
  // (Log entries), as the waypoint editor asks for a waypoint type.
  ui::ShowMessage(shared().texts.MsgNoLogEntryTypeSelected, ui::Icon::Information);
  return false;
}

void gpsltext::ok_Click() {
  if (!typeChosen()) return;
  PendingLogRow entry;
  entry.type = Combo1_->currentText();
  // Without a position the row's position fields stay empty: 0, 0 tells the log writer so.
  if (hasPosition()) {
    entry.position = position_->text();
    entry.lat = markLat_;
    entry.lon = markLon_;
  }
  entry.memo = ltext_->toPlainText();
  shared().mainwin.LogQueue.raise(entry);
  accept();
  Unload();
}

void gpsltext::cancel_Click() {
  reject();
  Unload();
}

void gpsltext::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  // The next opener starts without a given position.
  shared().mainwin.MarkLat = 0;
  shared().mainwin.MarkLon = 0;
}

void gpsltext::closeEvent(QCloseEvent* e) {
  Unload();
  QDialog::closeEvent(e);
}

bool gpsltext::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ltext_ || unloaded_) return QDialog::eventFilter(watched, event);
  if (Combo1_->count() > 0) {
    // The whole remark is selected as the user goes to it.
    SelectAllOnEntry(ltext_, event);
    return QDialog::eventFilter(watched, event);
  }
  // With no type to choose nothing typed could be stored: the user is told as he goes to
  // the remark (clicks it, tabs to it, or types into it where the window opened), before
  // anything typed is lost, and the window closes. Opening it says nothing.
  bool goes = false;
  if (event->type() == QEvent::FocusIn) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    goes = why == Qt::MouseFocusReason || why == Qt::TabFocusReason || why == Qt::BacktabFocusReason ||
           why == Qt::ShortcutFocusReason;
  } else if (event->type() == QEvent::KeyPress) {
    // A key that puts something into the remark: a character, a tab or a new line.
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool writes = !key->text().isEmpty() && (key->text().at(0).isPrint() || key->key() == Qt::Key_Tab ||
                                                   key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    goes = writes && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  }
  if (!goes) return QDialog::eventFilter(watched, event);
  QTimer::singleShot(0, this, [this] {
    if (unloaded_) return;
    typeChosen();
    cancel_Click();
  });
  return event->type() == QEvent::KeyPress;
}

}  // namespace bw::logbook
