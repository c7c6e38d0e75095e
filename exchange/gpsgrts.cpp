#include "exchange/gpsgrts.h"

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
#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "store/numbers.h"
#include "store/state.h"
#include "store/typednumber.h"
#include "texts/commontexts.h"
#include "texts/route_texts.h"
#include "texts/upload_texts.h"

namespace bw {

using namespace exchange;

namespace {

QString pointsSql(int route) {
  return QStringLiteral(" SELECT * FROM [Route points], Waypoints") +
         QStringLiteral(" WHERE [Route points].waypoint = Waypoints.waypoint") + QStringLiteral(" AND Route = ") +
         QString::number(route) + QStringLiteral(" ORDER BY SEQUENCE");
}

}  // namespace

gpsgrts::gpsgrts(QWidget* parent) : ReceiverUploadWindow(QStringLiteral("gpsgrts"), 1034, parent) {
  List1 = MakeUploadList(this, "List1", false);
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  Label1 = label("Label1");
  Label2 = label("Label2");
  Label3 = label("Label3");
  EditRouteNr = new QLineEdit(QStringLiteral("0"), this);
  EditRouteNr->setObjectName(QStringLiteral("EditRouteNr"));
  EditRouteDescription = new QLineEdit(this);
  EditRouteDescription->setObjectName(QStringLiteral("EditRouteDescription"));
  EditRouteDescription->setMaxLength(20);
  CheckDescription = new QCheckBox(this);
  CheckDescription->setObjectName(QStringLiteral("CheckDescription"));
  EditWpDescription = new QLineEdit(this);
  EditWpDescription->setObjectName(QStringLiteral("EditWpDescription"));
  EditWpDescription->setMaxLength(5);
  EditWpDescription->setEnabled(false);
  CheckBoxAutoNumber = new QCheckBox(this);
  CheckBoxAutoNumber->setObjectName(QStringLiteral("CheckBoxAutoNumber"));
  CheckBoxAutoNumber->setChecked(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(List1, 1, 0, 6, 1);
  grid->addWidget(Label2, 1, 1);
  grid->addWidget(EditRouteNr, 2, 1);
  grid->addWidget(Label3, 3, 1);
  grid->addWidget(EditRouteDescription, 4, 1);
  auto* custom = new QHBoxLayout;
  custom->addWidget(CheckDescription);
  custom->addWidget(EditWpDescription);
  grid->addLayout(custom, 5, 1);
  grid->addWidget(CheckBoxAutoNumber, 6, 1);
  grid->addWidget(buildInfoFrame(), 7, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Command3);
  buttons->addWidget(Command2);
  grid->addLayout(buttons, 8, 0, 1, 2);

  connect(Command3, &QPushButton::clicked, this, [this] { runUpload([this] { Command3_Click(); }); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { runUpload([this] { Command3_Click(); }); });
  // A route chosen by the keyboard as by a click: its description is the one sent.
  connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
  ui::OnChoiceChanged(List1, this, [this](int) { List1_Click(); });
  connect(CheckDescription, &QCheckBox::clicked, this, [this] { CheckDescription_Click(); });
  connect(EditRouteNr, &QLineEdit::editingFinished, this, [this] { EditRouteNr_Validate(); });
  connect(EditRouteDescription, &QLineEdit::editingFinished, this, [this] { EditRouteDescription_Validate(); });
  connect(EditWpDescription, &QLineEdit::editingFinished, this, [this] { EditWpDescription_Validate(); });

  // Loading. The caption names the receiver this window sends to.
  setProperty("TransferDevice", uploadReceiver().TransferDevice());
  SetTexts_gpsgrts(this);
  doneSuffix_ = uploadtexts::RouteDone();
  routeNumber_ = garmin() ? 0 : 1;
  startLoad();
  FillKeyList(List1, QStringLiteral("Routes"), QStringLiteral("route"));
  if (List1->count() > 0) {
    List1->setCurrentRow(0);
    routeDescription_ = List1->item(0)->text().left(20);
    EditRouteDescription->setText(routeDescription_);
    customBase_ = routeDescription_.left(5);
    EditWpDescription->setText(customBase_);
  }
  EditRouteNr->setText(QString::number(routeNumber_));
  if (jet::Database* db = shared().db.MainDb.get()) {
    try {
      wgs84_ = Wgs84DatumKey(*db);
    } catch (const jet::Error&) {
      // Without the table the positions go out as stored.
    }
  }
}

gpsgrts::~gpsgrts() {
  // The boxes lose the focus as they go; nothing of this window may answer that.
  for (QLineEdit* e : {EditRouteNr, EditRouteDescription, EditWpDescription}) disconnect(e, nullptr, this, nullptr);
}

NumberRange gpsgrts::routeNumberRange() const { return RouteNumberRange(garmin()); }

void gpsgrts::Command2_Click() { CloseTransferWindow(this); }

void gpsgrts::List1_Click() {
  QListWidgetItem* item = List1->item(ui::ChosenRow(List1));
  if (!item) return;
  routeDescription_ = item->text().left(20);
  EditRouteDescription->setText(routeDescription_);
  customBase_ = routeDescription_.left(5);
  EditWpDescription->setText(customBase_);
}

void gpsgrts::EditRouteNr_Validate() {
  // A number beyond the receiver's stays as typed: Export names it and sends nothing.
  if (const auto n = TypedNumberIn(EditRouteNr->text(), routeNumberRange())) {
    routeNumber_ = int(*n);
    EditRouteNr->setText(QString::number(routeNumber_));
  }
}

void gpsgrts::EditRouteDescription_Validate() { routeDescription_ = EditRouteDescription->text(); }
void gpsgrts::EditWpDescription_Validate() { customBase_ = EditWpDescription->text(); }

void gpsgrts::CheckDescription_Click() {
  if (CheckDescription->isChecked()) {
    EditWpDescription->setEnabled(true);
    rememberedAuto_ = CheckBoxAutoNumber->isChecked();
    CheckBoxAutoNumber->setChecked(true);
    CheckBoxAutoNumber->setEnabled(false);
  } else {
    EditWpDescription->setEnabled(false);
    CheckBoxAutoNumber->setEnabled(true);
    CheckBoxAutoNumber->setChecked(rememberedAuto_);
  }
}

void gpsgrts::Command3_Click() {
  if (busy_ || !Command3->isEnabled()) return;
  // What was typed counts even when the box has not lost the focus yet.
  EditRouteDescription_Validate();
  EditWpDescription_Validate();
  const QList<int> chosen = SelectedKeys(List1);
  if (chosen.isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoRouteSelected, ui::Icon::Exclamation);
    return;
  }
  // A number the receiver cannot hold would reach it as another route: it is named, and
  // nothing goes to the port.
  const auto number = AcceptTypedNumber(EditRouteNr, Label2->text(), routeNumberRange());
  if (!number) return;
  routeNumber_ = int(*number);
  EditRouteNr->setText(QString::number(routeNumber_));
  jet::Database* db = shared().db.MainDb.get();
  if (!db) return;
  const int route = chosen.first();
  // Without the WGS-84 key the conversion would go to whatever datum it held last.
  if (!wgs84_) {
    ui::ShowMessage(uploadtexts::NoWgs84Datum(), ui::Icon::Exclamation);
    return;
  }

  busy_ = true;
  hourglass();
  for (QWidget* w : std::initializer_list<QWidget*>{Command3, List1, EditRouteNr, EditRouteDescription,
                                                    CheckDescription, CheckBoxAutoNumber})
    w->setEnabled(false);

  UploadReceiver& r = uploadReceiver();
  const bool isGarmin = garmin();
  if (!openPort()) return;
  if (!identify()) return;
  const ReceiverIds ids = r.Ids();
  if (isGarmin &&
      ((!r.Capability("A200") && !r.Capability("A201")) || !r.HasWaypointRecordFormat(ids.PidRouteWaypoint))) {
    // A receiver without a route protocol would take the packets and keep no route; one
    // without a record format of ours would get empty route waypoints.
    ui::ShowMessage(uploadtexts::CannotExchangeRoutes(), ui::Icon::Exclamation);
    refuse();
    return;
  }

  int running = 0;
  bool stopAll = false;  // nothing more may be sent, not even the end packet
  try {
    std::unique_ptr<jet::Recordset> routes = db->OpenRecordset(QStringLiteral("Routes"));
    routes->FindFirst(QStringLiteral("route = ") + QString::number(route));
    int count = 0;
    long storedPoints = 0;  // the route's rows, also those whose waypoint is gone
    long withWaypoint = 0;  // the points that go out
    if (!routes->NoMatch()) {
      std::unique_ptr<jet::Recordset> points = db->OpenRecordset(pointsSql(route));
      if (!points->Eof()) points->MoveLast();
      withWaypoint = points->RecordCount();
      count = 1 + int(std::min<long>(withWaypoint, INT_MAX - 1));
      points->Close();
      // Points whose waypoint row is gone have no position to send: they are left out, and told.
      const auto rows =
          db->QueryNative(QStringLiteral("SELECT COUNT(*) AS TOTAL FROM \"Route points\" WHERE Route = ?1"), {route});
      storedPoints = rows.isEmpty() ? 0 : rows.first().first().toLong();
      if (const long gone = storedPoints - withWaypoint; gone > 0)
        recordsLeftOut(navobjects::MissingRouteWaypointsText(int(std::min<long>(gone, INT_MAX))));
    }
    ProgressBar1->setRange(0, std::max(count, 1));
    ProgressBar1->setValue(0);
    // The route's points, as the progress label counts them.
    expectRecords(std::max(count - 1, 0));
    // The receiver counts every record between the count and the end, links too.
    const bool links = r.Capability("A201") && r.Capability("D210");
    const long long records = links && count > 2 ? 2LL * count - 2 : count;
    // The count packet carries a 16-bit number: a longer route would be cut.
    if (isGarmin && records > kMostGarminRecords) {
      routes->Close();
      const int most = links ? kMostGarminRecords / 2 : kMostGarminRecords - 1;
      ui::ShowMessage(uploadtexts::TooManyRoutePoints(withWaypoint, most), ui::Icon::Exclamation);
      refuse();
      return;
    }
    if (isGarmin && !send(QByteArray(1, char(ids.PidRecords)) + QByteArray(1, '\2') + IntegerToBytes(int16_t(records))))
      stopAll = true;

    routes->FindFirst(QStringLiteral("route = ") + QString::number(route));
    if (!stopAll && !routes->NoMatch()) {
      int total = 0, k = 1;
      QString first, second;
      if (isGarmin) {
        bool numbered = false;
        const QByteArray data = RouteHeaderData(r, routeNumber_, routeDescription_, &numbered);
        if (!send(QByteArray(1, char(ids.PidRouteHeader)) + QByteArray(1, char(data.size())) + data)) stopAll = true;
        if (numbered && !stopAll) routeNumbered(routeDescription_, QString::number(routeNumber_));
        ProgressBar1->setValue(ProgressBar1->value() + 1);
      } else {
        // Only the points that go out are listed: a point whose waypoint is gone is none.
        total = MagellanRouteSentenceCount(int(std::min<long>(withWaypoint, INT_MAX - 1)));
      }
      std::unique_ptr<jet::Recordset> points;
      if (!stopAll) points = db->OpenRecordset(pointsSql(route));
      guidance::WaypointNumbers numbers(db);
      for (; points && !points->Eof() && running < count - 1; points->MoveNext()) {
        QCoreApplication::processEvents();
        ++running;
        QString description = points->Field(QStringLiteral("Description")).toString();
        const auto lat = points->Field(QStringLiteral("latitude")).toFiniteDouble();
        const auto lon = points->Field(QStringLiteral("longitude")).toFiniteDouble();
        if (!lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 180) {
          recordUnreadable(description + QStringLiteral(" (") + QString::number(running) + QLatin1Char('/') +
                           QString::number(ProgressBar1->maximum() - 1) + QLatin1Char(')'));
          break;
        }
        NavCalcRecord& nc = shared().navcalc;
        nc.FromLat = *lat;
        nc.FromLon = *lon;
        nc.FromHeight = 0;
        nc.FromDatum = int32_t(points->Field(QStringLiteral("datum")).toLong());
        if (wgs84_) nc.ToDatum = *wgs84_;
        ConvertDatum(nc);
        const double latitude = nc.ToLat, longitude = nc.ToLon;
        const bool custom = CheckDescription->isChecked();
        const bool autoNumber = CheckBoxAutoNumber->isChecked();
        const QString name = description;
        // Each point as the waypoint upload names its waypoint, and no other waypoint's: the
        // numbering glues the waypoint's own number, not its place in this route, which a
        // point of another route has too.
        const std::optional<QString> base = custom ? std::optional<QString>(customBase_) : std::nullopt;
        const guidance::PeerIdentifier id =
            ReceiverUploadIdentifier(numbers, points->Field(QStringLiteral("Waypoint")).toLong(), name, base, autoNumber);
        const QString identifier = id.text;
        const jet::Value memoField = points->Field(QStringLiteral("Memo"));
        QString comment =
            UploadComment(memoField.isNull() ? std::nullopt : std::optional<QString>(memoField.toString()));
        LabelWP->setText(identifier + QStringLiteral(" (") + QString::number(running) + QLatin1Char('/') +
                         QString::number(ProgressBar1->maximum() - 1) + QLatin1Char(')'));
        if (isGarmin) {
          const auto latSemi = SemicircleBytes(latitude);
          const auto lonSemi = SemicircleBytes(longitude);
          if (!latSemi || !lonSemi) {
            recordUnreadable(LabelWP->text());
            break;
          }
          // Route points carry no proximity distance of their own.
          // A link joins two route waypoints: none before the first or after the last.
          if (links && running > 1 && !send(RouteLinkPacket(ids))) break;
          QString sent = identifier;
          if (!send(r.GarminEncodeWaypoint(ids.PidRouteWaypoint, sent, *latSemi, *lonSemi, comment, 0),
                    LabelWP->text()))
            break;
          recordNumbered(name, id, base);
        } else {
          const QString ident = identifier.trimmed();
          if (!send(r.MagellanWaypointSentence(float(latitude), float(longitude), ident, comment.trimmed()).toLatin1(),
                    LabelWP->text())) {
            stopAll = true;
            break;
          }
          recordNumbered(name, id, base);
          if (first.isEmpty()) {
            first = ident;
          } else {
            second = ident;
            if (!send(MagellanRoutePointList(total, k, routeNumber_, first, second).toLatin1())) {
              stopAll = true;
              break;
            }
            ++k;
            first.clear();
            second.clear();
          }
        }
        ProgressBar1->setValue(ProgressBar1->value() + 1);
      }
      if (points) points->Close();
      if (!isGarmin && !stopAll) {
        bool ok = true;
        if (!first.isEmpty()) {
          ok = send(MagellanRoutePointList(total, k, routeNumber_, first, QStringLiteral("<<>>")).toLatin1());
          ++k;
        }
        if (ok) send(MagellanRouteMessage(total, k, routeNumber_).toLatin1());
        ProgressBar1->setValue(ProgressBar1->maximum());
      }
    }
    routes->Close();
  } catch (const jet::Error&) {
    // A route or point that cannot be read ends the upload like a failed send.
    recordUnreadable(LabelWP->text().isEmpty() ? routeDescription_.trimmed() : LabelWP->text());
  }
  if (isGarmin && !stopAll) send(TransferCompletePacket(ids, ids.CmdTransferRoutes));
  closingSteps(doneSuffix_);
}

}  // namespace bw
