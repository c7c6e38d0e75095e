/*
 * Lets the user pick waypoint groups and types and sends the matching waypoints to the receiver,
 * one row at a time. The constructor fills the lists and looks up the WGS-84 datum key. The upload
 * then works in stages: the choice, the query result, the datum key and the row count are checked
 * while nothing has been sent, then the controls are locked, the port opened and the receiver
 * identified. After that each row is range-checked, converted to WGS-84, given an identifier and
 * sent as a Garmin record or a Magellan sentence. A row that cannot be used or sent ends the loop,
 * and the closing steps still run.
 */
#include "exchange/gpsgwps.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <climits>
#include <cmath>
#include <memory>

#include "exchange/garminframe.h"
#include "exchange/transfercommands.h"
#include "exchange/uploadlink.h"
#include "exchange/uploadlists.h"
#include "exchange/uploadlogic.h"
#include "geodesy/datum.h"
#include "guidance/waypointidentifiers.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/upload_texts.h"

namespace bw {

using namespace exchange;

namespace {

// One waypoint row as the upload reads it; nullopt when its position cannot be used.
struct UploadRow {
  QString description;
  // Degrees after the datum conversion, not the stored values.
  double latitude = 0, longitude = 0;
  std::optional<QString> memo;
  // Empty when the field holds no finite number; passed on in that state to ProximityMetres.
  std::optional<double> proximity;
};

}  // namespace

gpsgwps::gpsgwps(QWidget* parent) : ReceiverUploadWindow(QStringLiteral("gpsgwps"), 1032, parent) {
  List1 = MakeUploadList(this, "List1", true);
  List2 = MakeUploadList(this, "List2", true);
  Label1 = new QLabel(uploadtexts::LabelGroups(), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(uploadtexts::LabelTypes(), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  CheckDescription = new QCheckBox(this);
  CheckDescription->setObjectName(QStringLiteral("CheckDescription"));
  EditDescription = new QLineEdit(uploadtexts::DefaultBase(), this);
  EditDescription->setObjectName(QStringLiteral("EditDescription"));
  EditDescription->setMaxLength(5);
  EditDescription->setEnabled(false);
  CheckAuto = new QCheckBox(this);
  CheckAuto->setObjectName(QStringLiteral("CheckAuto"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Label2, 0, 1);
  grid->addWidget(List1, 1, 0);
  grid->addWidget(List2, 1, 1);
  auto* custom = new QHBoxLayout;
  custom->addWidget(CheckDescription);
  custom->addWidget(EditDescription);
  grid->addLayout(custom, 2, 0, 1, 2);
  grid->addWidget(CheckAuto, 3, 0, 1, 2);
  grid->addWidget(buildInfoFrame(), 4, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Command3);
  buttons->addWidget(Command2);
  grid->addLayout(buttons, 5, 0, 1, 2);

  connect(Command3, &QPushButton::clicked, this, [this] { runUpload([this] { Command3_Click(); }); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  // A double click takes the same path as the button, so the checks at the top of Command3_Click
  // have to hold for both.
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { runUpload([this] { Command3_Click(); }); });
  connect(CheckDescription, &QCheckBox::clicked, this, [this] { CheckDescription_Click(); });
  connect(EditDescription, &QLineEdit::editingFinished, this, [this] { EditDescription_Validate(); });

  // Loading.
  SetTexts_gpsgwps(this);
  startLoad();
  doneSuffix_ = uploadtexts::WaypointsDone();
  customBase_ = EditDescription->text();
  FillKeyList(List1, QStringLiteral("[Waypoint groups]"), QStringLiteral("Group"));
  // NoUpdate makes the first group current without selecting it. The group selection can therefore
  // be empty when the upload starts, and Command3_Click hands it to the query like that.
  if (List1->count() > 0) List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  FillKeyList(List2, QStringLiteral("[Waypoint types]"), QStringLiteral("Type"));
  // With every type selected from the start, the check for an empty type selection passes unless
  // the user clears the list.
  List2->selectAll();
  if (jet::Database* db = shared().db.MainDb.get()) {
    try {
      // wgs84_ stays empty if there is no database or the lookup throws, and Command3_Click then
      // refuses to upload.
      wgs84_ = Wgs84DatumKey(*db);
    } catch (const jet::Error&) {
      // Without the table the positions go out as stored.
    }
  }
}

// customBase_ is destroyed before the QWidget base deletes the child widgets, so an
// editingFinished signal arriving then would write to a dead string.
gpsgwps::~gpsgwps() {
  // The box loses the focus as it goes; nothing of this window may answer that.
  disconnect(EditDescription, nullptr, this, nullptr);
}

void gpsgwps::Command2_Click() { CloseTransferWindow(this); }

void gpsgwps::CheckDescription_Click() {
  if (CheckDescription->isChecked()) {
    EditDescription->setEnabled(true);
    // Read before the box is forced on, or the user's own choice would be lost. If CheckAuto was
    // off, ticking CheckDescription stores false and shows it on and greyed; unticking turns it
    // off again.
    rememberedAuto_ = CheckAuto->isChecked();
    CheckAuto->setChecked(true);
    CheckAuto->setEnabled(false);
  } else {
    EditDescription->setEnabled(false);
    CheckAuto->setEnabled(true);
    CheckAuto->setChecked(rememberedAuto_);
  }
}

void gpsgwps::EditDescription_Validate() { customBase_ = EditDescription->text(); }

void gpsgwps::Command3_Click() {
  // busy_ stops a second start while processEvents runs inside the loop. The visibility test stops
  // one after an upload has ended and hidden the button, which a double click in List1 could
  // otherwise get past.
  if (busy_ || !Command3->isVisible() || !Command3->isEnabled()) return;
  // Takes the text as it stands now, even if the box has not yet reported the end of editing.
  EditDescription_Validate();
  const QList<int> groups = SelectedKeys(List1), types = SelectedKeys(List2);
  if (types.isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoWaypointsSelected, ui::Icon::Information);
    return;
  }
  jet::Database* db = shared().db.MainDb.get();
  if (!db) return;
  std::unique_ptr<jet::Recordset> rs;
  try {
    rs = db->OpenRecordset(ReceiverUploadSql(groups, types, proximity));
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return;
  }
  if (rs->Eof()) {
    rs->Close();
    ui::ShowMessage(shared().texts.MsgNoWaypointsSelected, ui::Icon::Information);
    Command3->setFocus();
    return;
  }
  // Refused before anything is sent, the window left for another choice.
  const auto refuseChoice = [&](const QString& text) {
    rs->Close();
    ui::ShowMessage(text, ui::Icon::Exclamation);
    Command3->setFocus();
  };
  // Without the WGS-84 key the conversion would go to whatever datum it held last.
  if (!wgs84_) {
    refuseChoice(uploadtexts::NoWgs84Datum());
    return;
  }
  long long count = 0;
  try {
    // A Jet recordset knows its full row count once the last row has been reached, hence the trip
    // to the end and back.
    rs->MoveLast();
    count = rs->RecordCount();
    rs->MoveFirst();
  } catch (const jet::Error& e) {
    rs->Close();
    ShowErrorMessage(e);
    return;
  }
  // The Garmin count packet carries a 16-bit number: a larger selection would leave
  // records out. Magellan sentences carry no count.
  if (garmin() && count > kMostGarminRecords) {
    refuseChoice(uploadtexts::TooManyWaypoints(count, kMostGarminRecords));
    return;
  }

  busy_ = true;
  hourglass();
  // The loop below processes events, so these controls would otherwise still react during the
  // upload.
  for (QWidget* w :
       std::initializer_list<QWidget*>{Command3, List1, List2, CheckDescription, CheckAuto, EditDescription})
    w->setEnabled(false);

  UploadReceiver& r = uploadReceiver();
  const bool isGarmin = garmin();
  if (!openPort()) return;
  if (!identify()) {
    Command3->hide();
    return;
  }
  const ReceiverIds ids = r.Ids();
  // The packet id also decides which record format the receiver must support in the check below.
  const uint8_t pid = proximity ? ids.PidProximityWaypoint : ids.PidWaypointData;
  // Without a record format of ours in its list the receiver would get empty records.
  if (isGarmin && (!r.Capability(proximity ? "A400" : "A100") || !r.HasWaypointRecordFormat(pid))) {
    ui::ShowMessage(proximity ? shared().texts.MsgCannotExchangeProximity : shared().texts.MsgCannotExchangeWaypoints,
                    ui::Icon::Exclamation);
    refuse();
    return;
  }

  // Matters for Magellan, since a Garmin count has already been held to kMostGarminRecords.
  const int rows = int(std::min<long long>(count, INT_MAX));
  ProgressBar1->setRange(0, rows);
  ProgressBar1->setValue(0);
  expectRecords(rows);
  int running = 0;
  // Packet id, data length 2, then the row count in two bytes. It goes out before the records; if
  // it fails, no record and no completion packet follows.
  if (isGarmin && !send(QByteArray(1, char(ids.PidRecords)) + QByteArray(1, '\2') + IntegerToBytes(int16_t(rows)))) {
    rs->Close();
    closingSteps(doneSuffix_);
    Command3->hide();
    return;
  }
  const bool useCustom = CheckDescription->isChecked();
  const bool autoNumber = CheckAuto->isChecked();
  // Created once outside the loop, so the same object serves all rows of this upload.
  guidance::WaypointNumbers numbers(shared().db.MainDb.get());
  try {
    // Bounded by rows as well as by Eof, so no more records go out than were announced.
    for (rs->MoveFirst(); !rs->Eof() && running < rows; rs->MoveNext()) {
      ++running;
      QCoreApplication::processEvents();
      UploadRow row;
      row.description = rs->Field(QStringLiteral("description")).toString();
      LabelWP->setText(row.description + QStringLiteral(" (") + QString::number(running) + QLatin1Char('/') +
                       QString::number(ProgressBar1->maximum()) + QLatin1Char(')'));
      const auto lat = rs->Field(QStringLiteral("latitude")).toFiniteDouble();
      const auto lon = rs->Field(QStringLiteral("longitude")).toFiniteDouble();
      // An empty or out-of-range position ends the upload; the row is not skipped.
      if (!lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 180) {
        recordUnreadable(LabelWP->text());
        break;
      }
      // This record is shared with the rest of the program, so every input is set afresh for each
      // row before ConvertDatum fills ToLat and ToLon.
      NavCalcRecord& nc = shared().navcalc;
      nc.FromLat = *lat;
      nc.FromLon = *lon;
      nc.FromHeight = 0;
      nc.FromDatum = int32_t(rs->Field(QStringLiteral("datum")).toLong());
      if (wgs84_) nc.ToDatum = *wgs84_;
      ConvertDatum(nc);
      row.latitude = nc.ToLat;
      row.longitude = nc.ToLon;
      const jet::Value memo = rs->Field(QStringLiteral("memo"));
      if (!memo.isNull()) row.memo = memo.toString();
      row.proximity = rs->Field(QStringLiteral("proximity")).toFiniteDouble();

      // The same identifier as the route upload gives the waypoint, and no other waypoint's.
      const std::optional<QString> base = useCustom ? std::optional<QString>(customBase_) : std::nullopt;
      const guidance::PeerIdentifier id = ReceiverUploadIdentifier(
          numbers, rs->Field(QStringLiteral("Waypoint")).toLong(), row.description, base, autoNumber);
      QString identifier = id.text;
      QString comment = UploadComment(row.memo);
      bool ok = false;
      if (isGarmin) {
        // Garmin positions are 32-bit semicircles, 180 degrees being 2^31, so 45 degrees is
        // 536870912. The range check above saw the stored values, so the converted ones are tested
        // here again.
        const auto latSemi = SemicircleBytes(row.latitude);
        const auto lonSemi = SemicircleBytes(row.longitude);
        if (!latSemi || !lonSemi) {
          recordUnreadable(LabelWP->text());
          break;
        }
        ok = send(r.GarminEncodeWaypoint(pid, identifier, *latSemi, *lonSemi, comment, ProximityMetres(row.proximity)),
                  LabelWP->text());
      } else {
        QString raw = identifier;
        const QString ident = FormatIdent(raw, 6, 0);
        ok = send(r.MagellanWaypointSentence(float(row.latitude), float(row.longitude), ident, comment).toLatin1(),
                  LabelWP->text());
      }
      if (!ok) break;
      // Reached after a successful send, so the bar counts rows sent while running counts rows
      // tried. If the third of 12 fails, the label reads (3/12) and the bar stands at 2.
      recordNumbered(row.description, id, base);
      ProgressBar1->setValue(ProgressBar1->value() + 1);
    }
  } catch (const jet::Error&) {
    // A row that cannot be read ends the upload like a failed send.
    recordUnreadable(LabelWP->text());
  }
  rs->Close();
  // Sent after an early end of the loop too; its result does not change the closing steps.
  if (isGarmin) send(TransferCompletePacket(ids, proximity ? ids.CmdTransferProximity : ids.CmdTransferWaypoints));
  closingSteps(doneSuffix_);
  Command3->hide();
}

}  // namespace bw
