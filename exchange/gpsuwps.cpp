#include "exchange/gpsuwps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <cmath>
#include <memory>

#include "exchange/uploadlists.h"
#include "exchange/uploadlogic.h"
#include "guidance/gpswpl.h"
#include "guidance/guidanceports.h"
#include "guidance/waypointsentences.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/mainwinservices.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/upload_texts.h"

namespace bw {

using namespace exchange;

namespace {

gpsuwps::Pause& pause() {
  static gpsuwps::Pause p;
  return p;
}

void wait(int ms) {
  if (ms <= 0) return;
  if (pause())
    pause()(ms);
  else
    QThread::msleep(static_cast<unsigned long>(ms));
}

void setCommunicationMenus(bool enabled) {
  MainWindowState& w = shared().mainwin;
  w.menu(QStringLiteral("c_start")).enabled = enabled;
  w.menu(QStringLiteral("c_telephone")).enabled = enabled;
  // Later, not now: this may run while a window of the main window's tree is being taken down.
  if (MainWindowServices* main = mainWindowServices())
    QMetaObject::invokeMethod(
        main->mainWidget(),
        [] {
          if (MainWindowServices* m = mainWindowServices()) m->refreshFromShared();
        },
        Qt::QueuedConnection);
}

// A sentence is written without its line end: the channel adds CR LF.
QString withoutLineEnd(QString s) {
  if (s.endsWith(QLatin1String("\r\n"))) s.chop(2);
  return s;
}

}  // namespace

void gpsuwps::setPause(Pause p) { pause() = std::move(p); }

gpsuwps::gpsuwps(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("gpsuwps"));
  List1 = MakeUploadList(this, "List1", true);
  List2 = MakeUploadList(this, "List2", true);
  Label1 = new QLabel(uploadtexts::LabelGroups(), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(uploadtexts::LabelTypes(), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  auto button = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
  };
  Command3 = button("Command3");
  Command3->setDefault(true);
  Command2 = button("Command2");
  Command1 = button("Command1");

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Label2, 0, 1);
  grid->addWidget(List1, 1, 0);
  grid->addWidget(List2, 1, 1);
  grid->addWidget(ProgressBar1, 2, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command1);
  buttons->addStretch(1);
  buttons->addWidget(Command3);
  buttons->addWidget(Command2);
  grid->addLayout(buttons, 3, 0, 1, 2);

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Command3_Click(); });

  // Loading.
  SetHelpContext(this, 1035);
  SetTexts_gpsuwps(this);
  setCommunicationMenus(false);
  // Given back as the window closes, whichever way, not in its destructor.
  connect(this, &QDialog::finished, this, [this] { Form_Unload(); });
  const int output = shared().settings.NmeaOutputPort;
  uploadChannel_ = output > 0 ? output - 1 : 0;
  shared().wpl = ReadWaypointSentenceSettings();
  FillKeyList(List1, QStringLiteral("[Waypoint groups]"), QStringLiteral("Group"));
  if (List1->count() > 0) List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  FillKeyList(List2, QStringLiteral("[Waypoint types]"), QStringLiteral("Type"));
  List2->selectAll();
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
}

gpsuwps::~gpsuwps() = default;

void gpsuwps::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  setCommunicationMenus(true);
}

void gpsuwps::Command1_Click() {
  try {
    gpswpl setup(this);
    setup.exec();
  } catch (...) {
    // The upload goes on with the values it has.
  }
}

void gpsuwps::Command2_Click() { reject(); }

void gpsuwps::reject() {
  if (sending_) return;  // a running upload cannot be stopped from the window
  QDialog::reject();
}

void gpsuwps::closeEvent(QCloseEvent* e) {
  if (sending_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void gpsuwps::Command3_Click() {
  if (sending_) return;
  const auto& t = shared().texts;
  if (!guidance::ChannelOpen(uploadChannel_) && !guidance::OpenChannel(uploadChannel_)) {
    ui::ShowMessage(t.MsgCommSettingsNotCorrectPlease, ui::Icon::Stop);
    return;
  }
  const QList<int> groups = SelectedKeys(List1), types = SelectedKeys(List2);
  if (types.isEmpty()) {
    ui::ShowMessage(t.MsgNoWaypointsSelected, ui::Icon::Information);
    return;
  }
  jet::Database* db = shared().db.MainDb.get();
  if (!db) return;
  uploadSql_ = NmeaUploadSql(groups, types);
  std::unique_ptr<jet::Recordset> rs;
  try {
    rs = db->OpenRecordset(uploadSql_);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return;
  }
  if (rs->Eof()) {
    rs->Close();
    ui::ShowMessage(t.MsgNoWaypointsSelected, ui::Icon::Information);
    Command3->setFocus();
    return;
  }

  sending_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Command2->setEnabled(false);
  Command1->setEnabled(false);
  const WaypointSentenceSettings& s = shared().wpl;
  try {
    rs->MoveLast();
    ProgressBar1->setRange(0, int(std::min<long>(rs->RecordCount(), 1 << 30)));
    rs->MoveFirst();
    const std::optional<int> limit = WaypointSentenceLimit(s);
    int running = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
      if (limit && running + 1 > *limit) break;
      QCoreApplication::processEvents();
      // Positions go out as stored, in single precision.
      const jet::Value lat = rs->Field(QStringLiteral("latitude"));
      const jet::Value lon = rs->Field(QStringLiteral("longitude"));
      const jet::Value memo = rs->Field(QStringLiteral("memo"));
      std::optional<QString> sentence;
      if (!lat.isNull() && !lon.isNull())
        sentence = BuildWaypointSentence(s, running + 1, double(float(lat.toDouble())), double(float(lon.toDouble())),
                                         rs->Field(QStringLiteral("description")).toString(),
                                         memo.isNull() ? std::nullopt : std::optional<QString>(memo.toString()));
      // A waypoint without a usable position is passed over and takes no number.
      if (sentence) {
        ++running;
        guidance::WriteSentence(uploadChannel_, withoutLineEnd(*sentence));
        wait(WaypointSentencePauseMs(s));
      }
      ProgressBar1->setValue(ProgressBar1->value() + 1);
    }
    const QString trailer = WaypointSentenceTrailer(s);
    if (!trailer.isEmpty()) {
      guidance::WriteSentence(uploadChannel_, withoutLineEnd(trailer));
      wait(1000);
    }
  } catch (const jet::Error&) {
    // A row that cannot be read ends the upload; what was sent stays sent.
  }
  rs->Close();
  QApplication::restoreOverrideCursor();
  sending_ = false;
  accept();
}

}  // namespace bw
