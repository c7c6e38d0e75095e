#include "ships/gpsainfo.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "chartview/overlaypictures.h"
#include "geodesy/position.h"
#include "geodesy/positionlabel.h"
#include "geodesy/positionsetup.h"
#include "nmea/readings.h"
#include "platform/help/help.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/paths/winpath.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "ships/gpscinfo.h"
#include "ships/infoicons.h"
#include "store/database/databaseui.h"
#include "store/database/infodbfile.h"
#include "store/keypads/keypads.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/infodb_texts.h"

namespace bw {

namespace {

constexpr int kTwips = 15;

QRect Twips(int x, int y, int w, int h) { return QRect(x / kTwips, y / kTwips, w / kTwips, h / kTwips); }

// The picture of a file, only ever read as an image; null when it does not load.
QImage LoadPicture(const QString& file) {
  if (file.isEmpty()) return {};
  const QString local = paths::resolveExisting(file);
  if (local.isEmpty()) return {};
  QImageReader reader(local);
  return reader.read();
}

jet::Recordset& InfoPoints() {
  auto& rs = shared().db.InfoRs;
  if (!shared().db.InfoDbOpen || !rs || !rs->IsOpen()) jet::Raise(jet::err::ObjectClosed);
  return *rs;
}

}  // namespace

gpsainfo::gpsainfo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpsainfo"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(5600 / kTwips, 3500 / kTwips);

  image_ = new ClickableImage(this);
  image_->setObjectName(QStringLiteral("Image1"));
  image_->setGeometry(Twips(120, 120, 960, 960));
  image_->setScaledContents(true);
  image_->setCursor(Qt::PointingHandCursor);
  image_->clicked = [this] { Image1_Click(); };

  auto label = [this](const char* name, const char* text, int y) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(Twips(1200, y, 900, 300));
    return l;
  };
  label("Label3", "Position", 120);
  position_ = new QLabel(this);
  position_->setObjectName(QStringLiteral("position"));
  position_->setGeometry(Twips(2160, 120, 3300, 300));
  // Only turns the position into text of the user's grid; never shown.
  position1_ = new position(this);
  position1_->setObjectName(QStringLiteral("Position1"));
  position1_->move(-10000, -10000);
  position1_->hide();

  label("Label1", "Description", 540);
  desc_ = new QLineEdit(this);
  desc_->setObjectName(QStringLiteral("desc"));
  desc_->setGeometry(Twips(2160, 520, 3300, 330));
  desc_->setMaxLength(25);
  desc_->installEventFilter(this);
  label("Label2", "File", 960);
  filename_ = new QLineEdit(this);
  filename_->setObjectName(QStringLiteral("filename"));
  filename_->setGeometry(Twips(2160, 940, 2880, 330));
  filename_->installEventFilter(this);
  auto* browse = new QPushButton(QStringLiteral("...."), this);
  browse->setObjectName(QStringLiteral("Command1"));
  browse->setGeometry(Twips(5100, 940, 360, 330));
  connect(browse, &QPushButton::clicked, this, [this] { Command1_Click(); });

  check1_ = new QCheckBox(QStringLiteral("Only on this chart"), this);
  check1_->setObjectName(QStringLiteral("Check1"));
  check1_->setGeometry(Twips(1200, 1400, 2200, 300));
  chart_ = new QLineEdit(this);
  chart_->setObjectName(QStringLiteral("Chart"));
  chart_->setGeometry(Twips(3400, 1380, 2060, 330));

  auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
  ok->setObjectName(QStringLiteral("c_ok"));
  ok->setGeometry(Twips(1200, 2700, 1215, 375));
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("c_cancel"));
  cancel->setGeometry(Twips(2640, 2700, 1215, 375));
  delete_ = new QPushButton(this);
  delete_->setObjectName(QStringLiteral("Command2"));
  delete_->setGeometry(Twips(4080, 2700, 1215, 375));
  delete_->hide();
  connect(ok, &QPushButton::clicked, this, [this] { c_ok_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { c_cancel_Click(); });
  connect(delete_, &QPushButton::clicked, this, [this] { Command2_Click(); });

  Form_Load();
}

void gpsainfo::showPosition() {
  position1_->setLatitude(pointLat_);
  position1_->setLongitude(pointLon_);
  position1_->InitGrid();
  position_->setText(position1_->positionText());
}

void gpsainfo::Form_Load() {
  auto& st = shared();
  auto& m = st.mainwin;
  SetTexts_gpsainfo(this);
  // No button is named the default or the cancel one: Enter stores nothing, Esc drops nothing.
  ui::SetWindowButtons(this, nullptr, nullptr);
  SetupPositionControl(*position1_, 0);
  // The position shows whole, hemisphere letters included, under the user's grid and decimals.
  if (const int extra = PositionLabelShortfall(*position_, *position1_); extra > 0) {
    position_->resize(position_->width() + extra, position_->height());
    setFixedSize(width() + extra, height());
  }
  delete_->setText(st.texts.WordDelete);

  const QImage own = LoadPicture(st.db.InfoIconPath);
  image_->setPixmap(QPixmap::fromImage(own.isNull() ? OverlayPicture(OverlayPictureKind::Info) : own));
  icon_.clear();
  // A new information point goes where the vessel is now, or is placed by the user.
  if (m.MarkLat == 0 && m.MarkLon == 0) {
    const VesselPoint vessel = Readings().Position().value_or(VesselPoint{});
    m.MarkLat = vessel.lat;
    m.MarkLon = vessel.lon;
  }
  // Taken once: the window stays open beside the chart, whose other commands set and clear
  // the shared point meanwhile.
  pointLat_ = m.MarkLat;
  pointLon_ = m.MarkLon;
  id_ = m.InfoPointId;
  if (id_ == 0) {
    SetHelpContext(this, 1127);
    showPosition();
    desc_->clear();
    filename_->clear();
    check1_->setChecked(false);
    // Filled to the chart name's full width, as the chart's name is kept.
    chart_->setText(st.chart.ChartName.leftJustified(50, QLatin1Char(' '), true));
    return;
  }
  SetHelpContext(this, 1128);
  delete_->show();
  try {
    jet::Recordset& rs = InfoPoints();
    rs.FindFirst(QStringLiteral("Info = ") + QString::number(id_));
    if (rs.NoMatch()) jet::Raise(jet::err::NoCurrentRecord);
    m.MarkLat = static_cast<float>(rs.Field(QStringLiteral("Latitude")).toDouble());
    m.MarkLon = static_cast<float>(rs.Field(QStringLiteral("Longitude")).toDouble());
    pointLat_ = m.MarkLat;
    pointLon_ = m.MarkLon;
    showPosition();
    desc_->setText(rs.Field(QStringLiteral("Name")).toString());
    filename_->setText(rs.Field(QStringLiteral("File")).toString());
    // The icon is kept in the form it is stored in: one relative to the database's folder
    // stays relative, so the database keeps its icons when it is copied elsewhere.
    icon_ = rs.Field(QStringLiteral("Icon")).toString().trimmed();
    const QImage picture = LoadPicture(infodb::ResolveStoredPath(icon_, st.db.InfoDbPath));
    if (!picture.isNull()) image_->setPixmap(QPixmap::fromImage(picture));
    chart_->setText(rs.Field(QStringLiteral("Chart")).toString().trimmed());
    check1_->setChecked(!chart_->text().isEmpty());
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
}

bool gpsainfo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == desc_ || watched == filename_) {
    SelectAllOnEntry(static_cast<QWidget*>(watched), event);
    if (watched == desc_ && event->type() == QEvent::KeyPress) {
      // Quotes would end the texts the chart's labels and the queries are built from.
      const QString t = static_cast<QKeyEvent*>(event)->text();
      if (t == QLatin1String("'") || t == QLatin1String("\"")) return true;
    }
    if (watched == desc_ && event->type() == QEvent::MouseButtonDblClick) {
      OpenKeyboard(desc_);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void gpsainfo::Image1_Click() {
  const QString chosen = ChooseIconFile(image_);
  if (!chosen.isEmpty()) icon_ = infodb::StoredIconPath(chosen, shared().db.InfoDbPath);
}

void gpsainfo::Command1_Click() {
  FileChoice c;
  c.mustExist = true;
  c.initialDir = QDir::currentPath();
  c.filter = QStringLiteral("All files (*.*)|*.*");
  QString chosen;
  try {
    chosen = databaseUi().chooseFile(c);
  } catch (...) {
  }
  if (!chosen.isEmpty()) filename_->setText(chosen);
}

void gpsainfo::c_ok_Click() {
  const auto& t = shared().texts;
  if (desc_->text().isEmpty()) {
    ui::ShowMessage(t.MsgDescriptionMustHaveAValue, ui::Icon::Information);
    desc_->setFocus();
    return;
  }
  if (filename_->text().isEmpty()) {
    ui::ShowMessage(t.MsgDescriptionMustHaveAValue, ui::Icon::Information);
    filename_->setFocus();
    return;
  }
  infodb::Point p;
  p.latitude = pointLat_;
  p.longitude = pointLon_;
  p.name = desc_->text();
  p.file = filename_->text();
  p.icon = icon_;
  p.chart = check1_->isChecked() ? chart_->text() : QStringLiteral(" ");
  if (p.icon.size() > infodb::kPointIconLength) {
    ui::ShowMessage(infodbtexts::IconPathTooLong(int(p.icon.size()), infodb::kPointIconLength), ui::Icon::Exclamation);
    return;
  }
  try {
    infodb::StorePoint(InfoPoints(), id_, p);
  } catch (const jet::Error& e) {
    // Nothing was stored: the dialog stays open with what was typed, to be put right or
    // cancelled.
    ShowErrorMessage(e);
    return;
  }
  finish();
}

void gpsainfo::Command2_Click() {
  try {
    infodb::DeletePoint(InfoPoints(), id_);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  finish();
}

void gpsainfo::finish() {
  shared().chart.RequestRedraw = true;
  accept();
}

void gpsainfo::c_cancel_Click() { reject(); }

void gpsainfo::done(int r) {
  // However the dialog ends, the next point without a marked position takes the vessel's.
  shared().mainwin.MarkLat = 0;
  shared().mainwin.MarkLon = 0;
  QDialog::done(r);
}

}  // namespace bw
