#include "exchange/gpsuwps.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <memory>

#include "exchange/uploadlists.h"
#include "exchange/uploadlogic.h"
#include "guidance/gpswpl.h"
#include "guidance/guidanceports.h"
#include "guidance/waypointidentifiers.h"
#include "guidance/waypointsentences.h"
#include "platform/comm/commcontrol.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/mainwinservices.h"
#include "store/state.h"
#include "texts/comm_texts.h"
#include "texts/commontexts.h"
#include "texts/upload_texts.h"

namespace bw {

using namespace exchange;

namespace {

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

gpsuwps::gpsuwps(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("gpsuwps"));
  pacer_ = new QTimer(this);
  pacer_->setObjectName(QStringLiteral("Pacer"));
  pacer_->setSingleShot(true);
  connect(pacer_, &QTimer::timeout, this, [this] { sendNext(); });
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
    return b;
  };
  Command3 = button("Command3");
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
  ui::SetWindowButtons(this, Command3, Command2);
  setCommunicationMenus(false);
  // Given back as the window closes, whichever way, not in its destructor.
  connect(this, &QDialog::finished, this, [this] { Form_Unload(); });
  const int output = shared().settings.NmeaOutputPort;
  // 0: no output port; OK refuses rather than send into the first port, the GPS input.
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
  releasePort();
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

// The close box and Esc come here as well (QDialog's close event rejects).
void gpsuwps::reject() {
  if (sending_) {
    const auto numbered = numberedSoFar();
    endSending();
    QString text = uploadtexts::NmeaUploadStopped(sent_, rows_, withoutPosition_, beyondLimit_);
    if (!numbered.isEmpty()) text += QLatin1Char(' ') + uploadtexts::SentNumbered(numbered);
    ui::ShowMessage(text, ui::Icon::Exclamation);
  }
  QDialog::reject();
}

QList<uploadtexts::SentAsNumber> gpsuwps::numberedSoFar() const {
  QList<uploadtexts::SentAsNumber> out;
  for (qsizetype i = 0; i < next_ && i < queue_.size(); ++i)
    if (!queue_[i].numberedAs.isEmpty())
      out.append({queue_[i].name, queue_[i].numberedAs, queue_[i].sameAsAnother});
  return out;
}

void gpsuwps::Command3_Click() {
  if (sending_) return;
  const auto& t = shared().texts;
  const int output = shared().settings.NmeaOutputPort;
  if (output < 1 || output > kPortChannels) {
    ui::ShowMessage(NoNmeaOutputPortText(), ui::Icon::Stop);
    return;
  }
  // A port the program already has open (for a running output) is used as it is; one opened
  // here is the upload's only, and is given back whenever the upload ends.
  if (!guidance::ChannelOpen(uploadChannel_)) {
    QString refusal;
    if (!guidance::OpenChannel(uploadChannel_, NmeaUploadUse(), &refusal)) {
      ui::ShowMessage(refusal, ui::Icon::Stop);
      return;
    }
    openedPort_ = true;
  }
  const QList<int> groups = SelectedKeys(List1), types = SelectedKeys(List2);
  if (types.isEmpty()) {
    releasePort();
    ui::ShowMessage(t.MsgNoWaypointsSelected, ui::Icon::Information);
    return;
  }
  jet::Database* db = shared().db.MainDb.get();
  if (!db) {
    releasePort();
    return;
  }
  uploadSql_ = NmeaUploadSql(groups, types);
  const WaypointSentenceSettings& s = shared().wpl;
  // The sentences are made before the first goes out: the rows are read in one go, and a
  // row that cannot be read stops the upload before anything was sent.
  QList<Outgoing> queue;
  int rows = 0, withoutPosition = 0, beyondLimit = 0;
  try {
    std::unique_ptr<jet::Recordset> rs = db->OpenRecordset(uploadSql_);
    if (rs->Eof()) {
      rs->Close();
      releasePort();
      ui::ShowMessage(t.MsgNoWaypointsSelected, ui::Icon::Information);
      Command3->setFocus();
      return;
    }
    const std::optional<int> limit = WaypointSentenceLimit(s);
    const int pause = WaypointSentencePauseMs(s);
    int running = 0;
    guidance::WaypointNumbers numbers(db);
    for (; !rs->Eof(); rs->MoveNext()) {
      ++rows;
      if (limit && running + 1 > *limit) {
        ++beyondLimit;
        continue;
      }
      // Positions go out as stored, in single precision.
      const jet::Value lat = rs->Field(QStringLiteral("latitude"));
      const jet::Value lon = rs->Field(QStringLiteral("longitude"));
      const jet::Value memo = rs->Field(QStringLiteral("memo"));
      const QString description = rs->Field(QStringLiteral("description")).toString();
      std::optional<QString> sentence;
      guidance::PeerIdentifier sentAs;
      if (!lat.isNull() && !lon.isNull())
        sentence =
            BuildWaypointSentence(s, running + 1, double(float(lat.toDouble())), double(float(lon.toDouble())),
                                  description, memo.isNull() ? std::nullopt : std::optional<QString>(memo.toString()),
                                  &sentAs, &numbers, rs->Field(QStringLiteral("Waypoint")).toLong());
      // A waypoint without a usable position is passed over and takes no number.
      if (!sentence) {
        ++withoutPosition;
        continue;
      }
      ++running;
      queue << Outgoing{withoutLineEnd(*sentence), pause, true, description, sentAs.number,
                        sentAs.because == guidance::NumberedBecause::SameAsAnother};
    }
    rs->Close();
  } catch (const jet::Error& e) {
    releasePort();
    ShowErrorMessage(e);
    return;
  }
  const QString trailer = WaypointSentenceTrailer(s);
  if (!trailer.isEmpty()) queue << Outgoing{withoutLineEnd(trailer), 1000, false, {}, {}, false};
  rows_ = rows;
  withoutPosition_ = withoutPosition;
  beyondLimit_ = beyondLimit;
  sent_ = 0;

  queue_ = std::move(queue);
  next_ = 0;
  sending_ = true;
  // Busy, yet the program and Cancel stay usable: the pauses are the pacer's, not a wait.
  setCursor(Qt::BusyCursor);
  Command1->setEnabled(false);  // the sentences are made: a new form would not apply
  Command3->setEnabled(false);
  ProgressBar1->setRange(0, std::max(1, int(queue_.size())));
  ProgressBar1->setValue(0);
  sendNext();
}

void gpsuwps::sendNext() {
  if (!sending_) return;
  if (next_ >= queue_.size()) {
    finishSending();
    return;
  }
  const Outgoing& o = queue_[next_++];
  guidance::WriteSentence(uploadChannel_, o.sentence);
  if (o.waypoint) {
    ++sent_;
    ProgressBar1->setValue(ProgressBar1->value() + 1);
  }
  pacer_->start(std::max(0, o.pauseMs));
}

void gpsuwps::releasePort() {
  if (!openedPort_) return;
  openedPort_ = false;
  if (comm::CommControl* c = guidance::Channel(uploadChannel_)) c->setPortOpen(false);
}

void gpsuwps::endSending() {
  releasePort();
  pacer_->stop();
  queue_.clear();
  next_ = 0;
  sending_ = false;
  unsetCursor();
  Command1->setEnabled(true);
  Command3->setEnabled(true);
}

void gpsuwps::finishSending() {
  const auto numbered = numberedSoFar();
  endSending();
  // Told once, as the window closes: the sentences have all gone by now.
  QStringList told;
  if (withoutPosition_ > 0 || beyondLimit_ > 0)
    told << uploadtexts::NmeaUploadLeftOut(sent_, rows_, withoutPosition_, beyondLimit_);
  if (!numbered.isEmpty()) told << uploadtexts::SentNumbered(numbered);
  if (!told.isEmpty())
    ui::ShowMessage(told.join(QLatin1Char(' ')),
                    withoutPosition_ > 0 || beyondLimit_ > 0 ? ui::Icon::Exclamation : ui::Icon::Information);
  accept();
}

}  // namespace bw
