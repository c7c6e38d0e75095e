/*
 * Shifts a position and a height from one datum to another. Command1_Click gathers the fields into
 * the shared navcalc record, ConvertDatum fills its To side, and the result appears in the locked
 * position2_ and the label height2_. The constructor loads the Datums table, sorted by
 * description, into both datum lists, with the datum key as item data. The menu item w_datum is
 * disabled from construction until Unload.
 */
#include "geodesy/gpsdconv.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "geodesy/datum.h"
#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "geodesy/windowfields.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/windowkeys.h"
#include "store/numbers.h"
#include "store/state.h"
#include "store/typednumber.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

constexpr int kHelpTopic = 1098;

QLabel* element(QWidget* parent, int index, const QString& text) {
  auto* l = new QLabel(text, parent);
  // The index is part of the object name, and Command1_Click finds the height caption as
  // "Label1(6)", so changing that index would leave its lookup with a null label.
  l->setObjectName(QStringLiteral("Label1(%1)").arg(index));
  return l;
}

}  // namespace

gpsdconv::gpsdconv(QWidget* parent)
    : QWidget(parent),
      position1_(new position(this)),
      position2_(new position(this)),
      height1_(new QLineEdit(QStringLiteral("0"), this)),
      height2_(new QLabel(this)),
      datum1_(new QComboBox(this)),
      datum2_(new QComboBox(this)),
      aids_(new EntryFieldAids(this)) {
  setObjectName(QStringLiteral("gpsdconv"));
  position1_->setObjectName(QStringLiteral("Position1"));
  position2_->setObjectName(QStringLiteral("Position2"));
  height1_->setObjectName(QStringLiteral("height1"));
  height2_->setObjectName(QStringLiteral("height2"));
  height2_->setFrameShape(QFrame::Box);
  datum1_->setObjectName(QStringLiteral("datum1"));
  datum2_->setObjectName(QStringLiteral("datum2"));
  for (QComboBox* c : {datum1_, datum2_}) c->setMinimumWidth(200);
  auto* command1 = new QPushButton(this);
  command1->setObjectName(QStringLiteral("Command1"));

  auto* g = new QGridLayout(this);
  g->addWidget(element(this, 2, QStringLiteral("Datum")), 0, 0);
  g->addWidget(datum1_, 0, 1);
  g->addWidget(position1_, 1, 0, 1, 2);
  g->addWidget(element(this, 6, QStringLiteral("Height (meters)")), 2, 0);
  g->addWidget(height1_, 2, 1);
  g->addWidget(element(this, 3, QStringLiteral("New Datum")), 3, 0);
  g->addWidget(datum2_, 3, 1);
  g->addWidget(position2_, 4, 0, 1, 2);
  g->addWidget(element(this, 7, QStringLiteral("New Height")), 5, 0);
  g->addWidget(height2_, 5, 1);
  g->addWidget(command1, 6, 1);
  aids_->attach(height1_, EntryFieldAids::Kind::Number);
  connect(command1, &QPushButton::clicked, this, &gpsdconv::Command1_Click);
  ui::SetWindowButtons(this, command1, nullptr);

  // Load.
  SetHelpContext(this, kHelpTopic);
  SetMainMenuEnabled(QStringLiteral("w_datum"), false);
  SetTexts_gpsdconv(this);
  SetupPositionControl(*position1_, 1);
  SetupPositionControl(*position2_, 2);
  position2_->setLocked(true);
  // Both controls start at latitude 50, longitude 0, so they agree until the first conversion.
  for (position* p : {position1_, position2_}) {
    p->setLatitude(50);
    p->setLongitude(0);
    p->InitGrid();
    FitPositionControl(p);
  }

  struct Entry {
    QString description;
    long long key;
  };
  std::vector<Entry> entries;
  if (auto db = shared().db.MainDb) {
    try {
      // Opens the whole table, so a row with datum 0 is offered here too; ConvertDatum treats that
      // key as no shift.
      auto rs = db->OpenRecordset(QStringLiteral("Datums"));
      for (; !rs->Eof(); rs->MoveNext())
        entries.push_back(
            {rs->Field(QStringLiteral("description")).toString(), rs->Field(QStringLiteral("datum")).toLong()});
      rs->Close();
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  // Sorted lists, as the user reads them.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // Descriptions that differ just in case compare equal and, because the sort is stable, keep
    // the order of the table.
    return QString::compare(a.description, b.description, Qt::CaseInsensitive) < 0;
  });
  for (const Entry& e : entries) {
    datum1_->addItem(e.description, e.key);
    datum2_->addItem(e.description, e.key);
  }
  // The lists hold the same rows in the same order, so index 0 in both means equal datums: until
  // the user picks another one, a conversion returns the position unchanged.
  if (datum1_->count() > 0) {
    datum1_->setCurrentIndex(0);
    datum2_->setCurrentIndex(0);
  }
}

gpsdconv::~gpsdconv() {
  if (!unloaded_) Unload();
}

void gpsdconv::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

void gpsdconv::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  UseFixedDialogFrame(this);
}

// The flag is set for the destructor, which may follow a close much later and must not enable the
// menu item a second time.
void gpsdconv::Unload() {
  unloaded_ = true;
  SetMainMenuEnabled(QStringLiteral("w_datum"), true);
}

// A refused position or height returns before the shared record is touched, so both the record and
// the displayed result stay as they were.
void gpsdconv::Command1_Click() {
  if (!position1_->AcceptFields()) return;
  // Metres from below the deepest sea floor to above the highest summit.
  const auto height =
      AcceptTypedNumber(height1_, findChild<QLabel*>(QStringLiteral("Label1(6)"))->text(), {-12000, 10000});
  if (!height) return;
  NavCalcRecord& nc = shared().navcalc;
  nc.FromHeight = *height;
  // Without datums there is nothing to convert between: the position stays as it is.
  nc.FromDatum = datum1_->currentIndex() >= 0 ? int32_t(datum1_->currentData().toLongLong()) : 0;
  nc.ToDatum = datum2_->currentIndex() >= 0 ? int32_t(datum2_->currentData().toLongLong()) : 0;
  nc.FromLat = position1_->latitude();
  nc.FromLon = position1_->longitude();
  try {
    // The result can be ignored: when no shift is applied, the To fields hold the From values, and
    // those are what the window should show.
    ConvertDatum(nc);
  } catch (const jet::Error& e) {
    // A row that cannot be read converts nothing.
    ShowErrorMessage(e);
    // The record is shared and may still hold the To values of an earlier conversion. Copying the
    // From side over them keeps an old result from being shown as the answer to this one.
    nc.ToLat = nc.FromLat;
    nc.ToLon = nc.FromLon;
    nc.ToHeight = nc.FromHeight;
  }
  // Latitude and longitude are both set before InitGrid, the same order as in the constructor.
  position2_->setLatitude(nc.ToLat);
  position2_->setLongitude(nc.ToLon);
  height2_->setText(NumberToFieldText(nc.ToHeight));
  position2_->InitGrid();
}

}  // namespace bw
