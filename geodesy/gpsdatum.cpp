/*
 * Fits the Datums table into the general ReferenceListWindow and provides the dialog that edits
 * one datum. gpsdatum describes the table to its base class in a Setup, supplies the starting
 * values of a new row and opens gpsedatum on a set of values. Those values travel as text in a
 * ReferenceValues map that the dialog holds by reference: its constructor copies them into the
 * fields, and c_ok_Click writes them back once the checks have passed. A cancelled dialog
 * therefore leaves the map as it was.
 */
#include "geodesy/gpsdatum.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "geodesy/windowfields.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/numbers.h"
#include "store/state.h"
#include "store/typednumber.h"
#include "texts/commontexts.h"
#include "texts/inuse_texts.h"

namespace bw {

namespace {
constexpr int kHelpTopic = 1011;
}

// The query lists datums with a key above 0, so the default datum 0 does not appear for editing.
// The last Setup member pairs COUNT queries on the tables that refer to a datum, with its key as
// ?1, with the text for that use; the receiver entry also compares the key with the datum held in
// the settings.
gpsdatum::gpsdatum(QWidget* parent)
    : ReferenceListWindow(
          parent,
          Setup{QStringLiteral("gpsdatum"),
                QStringLiteral("Datums"),
                QStringLiteral("datum"),
                QStringLiteral("dt_datums"),
                kHelpTopic,
                QStringLiteral("SELECT * FROM Datums WHERE DATUM > 0 ORDER BY description"),
                {QStringLiteral("description"), QStringLiteral("ellipse"), QStringLiteral("x"), QStringLiteral("y"),
                 QStringLiteral("z")},
                {QStringLiteral("ellipse"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")},
                {&shared().db.DatumRs, &shared().db.TargetDatumRs},
                {{QStringLiteral("SELECT COUNT(*) FROM System WHERE \"GPS datum\" = ?1"), &ReceiverDatumText,
                  [](long long key) { return shared().settings.ReceiverDatum == key; }},
                 {QStringLiteral("SELECT COUNT(*) FROM Charts WHERE datum = ?1"), &DatumOfChartsText},
                 {QStringLiteral("SELECT COUNT(*) FROM Waypoints WHERE Datum = ?1"), &DatumOfWaypointsText},
                 {QStringLiteral("SELECT COUNT(*) FROM \"Zone points\" WHERE Datum = ?1"), &DatumOfZonePointsText}}}) {
  // A virtual call made while the base constructor runs could not reach the overrides of this
  // class; from this body it can.
  Load(&SetTexts_gpsdatum);
}

// The zero shifts pass the range check of the dialog as they stand. Ellipse 0 selects nothing
// unless the Ellipsoids table has a row with that key, so the user normally has to choose one.
ReferenceValues gpsdatum::NewValues() const {
  return {{QStringLiteral("description"), QString()},
          {QStringLiteral("ellipse"), QStringLiteral("0")},
          {QStringLiteral("x"), QStringLiteral("0")},
          {QStringLiteral("y"), QStringLiteral("0")},
          {QStringLiteral("z"), QStringLiteral("0")}};
}

bool gpsdatum::RunDialog(ReferenceValues& values) {
  gpsedatum dialog(this, values);
  return dialog.exec() == QDialog::Accepted;
}

// ---- gpsedatum ----------------------------------------------------------------------

gpsedatum::gpsedatum(QWidget* parent, ReferenceValues& values)
    : QDialog(parent),
      values_(values),
      desc_(new QLineEdit(this)),
      x_(new QLineEdit(this)),
      y_(new QLineEdit(this)),
      z_(new QLineEdit(this)),
      ellipse_(new QComboBox(this)),
      aids_(new EntryFieldAids(this)) {
  setObjectName(QStringLiteral("gpsedatum"));
  desc_->setObjectName(QStringLiteral("desc"));
  // The limit holds for setText as well as for typing, so the description loaded below is cut to
  // 25 characters too.
  desc_->setMaxLength(25);
  x_->setObjectName(QStringLiteral("x"));
  y_->setObjectName(QStringLiteral("y"));
  z_->setObjectName(QStringLiteral("z"));
  ellipse_->setObjectName(QStringLiteral("ellipse"));
  ellipse_->setMinimumWidth(200);
  auto* g = new QGridLayout(this);
  // The three arrays run in parallel, and c_ok_Click depends on their order: it finds the captions
  // of X, Y and Z as Label2, Label3 and Label4.
  const char* labels[] = {"Label1", "Label2", "Label3", "Label4", "Label5"};
  const char* captions[] = {"Description", "X", "Y", "Z", "Ellipse"};
  QWidget* fields[] = {desc_, x_, y_, z_, ellipse_};
  for (int i = 0; i < 5; ++i) {
    auto* l = new QLabel(QLatin1String(captions[i]), this);
    l->setObjectName(QLatin1String(labels[i]));
    g->addWidget(l, i, 0);
    g->addWidget(fields[i], i, 1);
  }
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("c_ok"));
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("c_cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  g->addLayout(buttons, 5, 0, 1, 2);
  // Ok is no default button: Enter in a field does not store the datum.
  ui::SetWindowButtons(this, nullptr, cancel);
  aids_->attach(desc_, EntryFieldAids::Kind::Description);
  for (QLineEdit* f : {x_, y_, z_}) aids_->attach(f, EntryFieldAids::Kind::Number);
  connect(aids_, &EntryFieldAids::focused, this, [this](QLineEdit* f) {
    if (f == desc_) desc_GotFocus();
  });
  connect(ok, &QPushButton::clicked, this, &gpsedatum::c_ok_Click);
  connect(cancel, &QPushButton::clicked, this, &gpsedatum::c_cancel_Click);

  // Load.
  SetHelpContext(this, kHelpTopic);
  SetTexts_gpsedatum(this);
  struct Entry {
    QString description;
    long long key;
  };
  std::vector<Entry> entries;
  if (auto db = shared().db.MainDb) {
    try {
      auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Ellipsoids"));
      for (; !rs->Eof(); rs->MoveNext())
        entries.push_back(
            {rs->Field(QStringLiteral("description")).toString(), rs->Field(QStringLiteral("ellipse")).toLong()});
      rs->Close();
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return QString::compare(a.description, b.description, Qt::CaseInsensitive) < 0;
  });
  const long long wanted = static_cast<long long>(Val(values_.value(QStringLiteral("ellipse"))));
  // Counted in the sorted list, since that is the order in which the rows enter the box. If two
  // rows had the same key, the first would be chosen.
  int match = -1;
  for (const Entry& e : entries) {
    ellipse_->addItem(e.description, e.key);
    if (match < 0 && e.key == wanted) match = ellipse_->count() - 1;
  }
  // Nothing is chosen unless a row has the datum's ellipsoid.
  ellipse_->setCurrentIndex(match);
  desc_->setText(values_.value(QStringLiteral("description")));
  x_->setText(values_.value(QStringLiteral("x")));
  y_->setText(values_.value(QStringLiteral("y")));
  z_->setText(values_.value(QStringLiteral("z")));
  // Focus on this field leads to desc_GotFocus, which takes an empty ellipsoid box as a reason to
  // close, so the list has to be filled before this point.
  desc_->setFocus();
}

void gpsedatum::desc_GotFocus() {
  if (ellipse_->count() > 0 || closing_) return;
  // Closing the message box can give the focus back to the description and bring the handler here
  // again; the flag keeps that to one message. The zero timer puts the message and reject() off
  // until the event loop runs, because a reject() before exec() would not keep the dialog from
  // opening. With `this` as its context, the timer call is dropped if the dialog is destroyed
  // first.
  closing_ = true;
  // A datum needs an ellipsoid: without any there is nothing to enter.
  QTimer::singleShot(0, this, [this] {
    ui::ShowMessage(shared().texts.MsgNoEllipsoidsEntered, ui::Icon::Information);
    reject();
  });
}

// The first failed check ends the method with the dialog still open. Nothing is written to values_
// before the last check has passed, so the caller's map cannot end up half updated.
void gpsedatum::c_ok_Click() {
  const auto& t = shared().texts;
  if (ellipse_->currentIndex() < 0) {
    ui::ShowMessage(t.MsgNoEllipseSelected, ui::Icon::Information);
    ellipse_->setFocus();
    return;
  }
  if (desc_->text().trimmed().isEmpty()) {
    ui::ShowMessage(t.MsgDescriptionMustHaveAValue, ui::Icon::Information);
    desc_->setFocus();
    return;
  }
  // A datum shift is metres, never kilometres: beyond is a typing slip.
  QLineEdit* const shifts[] = {x_, y_, z_};
  for (int i = 0; i < 3; ++i)
    if (!AcceptTypedNumber(shifts[i], findChild<QLabel*>(QStringLiteral("Label%1").arg(i + 2))->text(), {-10000, 10000}))
      return;
  values_[QStringLiteral("ellipse")] = QString::number(ellipse_->currentData().toLongLong());
  // The shifts go back as the text in the boxes, not as the numbers parsed for the check. The
  // description likewise keeps its outer spaces, which are trimmed just for the empty test.
  values_[QStringLiteral("x")] = x_->text();
  values_[QStringLiteral("y")] = y_->text();
  values_[QStringLiteral("z")] = z_->text();
  values_[QStringLiteral("description")] = desc_->text();
  accept();
}

}  // namespace bw
