/*
 * Shows one window with two faces, chosen by SplashMode: a start-up face where the database path
 * is edited or picked, and an about face with a logo, details and two links. The constructor
 * builds the widgets of both, and Load() then shows one set and hides the other, so SplashMode
 * must be set before Load(). The path travels between the edit field and the shared settings.
 * Clicks on child widgets arrive through eventFilter(), those on the bare window through
 * mousePressEvent().
 */
#include "store/database/gpslogo.h"

#include <QDir>
#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "platform/paths/programfolder.h"
#include "platform/paths/winpath.h"
#include "platform/ui/windowkeys.h"
#include "store/database/databaseui.h"
#include "store/files.h"
#include "store/state.h"

namespace bw {

namespace {

constexpr int kTwips = 15;

// Looks the name up against the program folder. A picture that is not found or cannot be read
// gives a null pixmap, so the label stays blank instead of the window failing.
QPixmap Picture(const QString& name) {
  const QString file = paths::resolveExisting(name, paths::programFolder());
  if (file.isEmpty()) return QPixmap();
  QImageReader reader(file);
  const QImage image = reader.read();
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// Takes twips and divides them down to pixels, so a width of 6975 becomes 465. The parent owns the
// label, which is why callers may drop the returned pointer. The object name matters: Load() and
// eventFilter() find widgets by it.
QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x / kTwips, y / kTwips, w / kTwips, h / kTwips);
  l->setWordWrap(true);
  return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(x / kTwips, y / kTwips, w / kTwips, h / kTwips);
  return b;
}

}  // namespace

gpslogo::gpslogo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpslogo"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(7455 / kTwips, 5970 / kTwips);

  background_ = new QLabel(this);
  background_->setObjectName(QStringLiteral("Gvbox1"));
  background_->setGeometry(0, 0, width(), height());
  background_->setScaledContents(true);

  auto* image = MakeLabel(this, "Image1", 240, 240, 6975, 2400);
  image->setAlignment(Qt::AlignCenter);
  // A plain QLabel has no clicked signal, so the window watches its mouse presses through the
  // filter.
  image->installEventFilter(this);
  MakeLabel(this, "Label4", 240, 240, 6975, 360)->setAlignment(Qt::AlignCenter);
  MakeLabel(this, "Label3", 240, 720, 6975, 1800);
  MakeLabel(this, "Label9", 240, 2760, 1200, 300);
  Label10_ = new QLineEdit(this);
  Label10_->setObjectName(QStringLiteral("Label10"));
  Label10_->setGeometry(1500 / kTwips, 2730 / kTwips, 5100 / kTwips, 330 / kTwips);
  Label10_->installEventFilter(this);
  auto* ok = MakeButton(this, "Command1", "&Ok", 2040, 5280, 1335, 420);
  auto* cancel = MakeButton(this, "Command2", "&Cancel", 4080, 5280, 1335, 420);
  auto* choose = MakeButton(this, "Command3", "...", 6660, 2730, 480, 330);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(choose, &QPushButton::clicked, this, [this] { Command3_Click(); });
  ui::SetWindowButtons(this, nullptr, nullptr);

  // These labels share space with the start-up widgets: LabelBuild starts at the same 240, 2760 as
  // Label9. That works because Load() never shows both sets together.
  MakeLabel(this, "LabelBuild", 240, 2760, 6975, 300);
  MakeLabel(this, "Label1", 240, 3120, 6975, 300);
  MakeLabel(this, "Label2", 240, 3420, 6975, 300);
  MakeLabel(this, "Label5", 240, 3720, 6975, 300);
  MakeLabel(this, "Label6", 240, 4020, 6975, 300);
  MakeLabel(this, "Label7", 240, 4320, 3400, 300);
  MakeLabel(this, "Label8", 3720, 4320, 3400, 300);
  auto* mail = MakeLabel(this, "Label11", 240, 4620, 6975, 300);
  MakeLabel(this, "Label12", 240, 4920, 3400, 300);
  auto* web = MakeLabel(this, "Label13", 3720, 4920, 3400, 300);
  // The supplier's details of the about face, as the window is laid out.
  findChild<QLabel*>(QStringLiteral("Label1"))->setText(QStringLiteral("Brimwave Navigation"));
  findChild<QLabel*>(QStringLiteral("Label2"))->setText(QStringLiteral("Harbour Road 1"));
  findChild<QLabel*>(QStringLiteral("Label5"))->setText(QStringLiteral("0000 AA  Port Town"));
  findChild<QLabel*>(QStringLiteral("Label6"))->setText(QStringLiteral("The Netherlands"));
  mail->setText(QStringLiteral("help@brimwave.example"));
  web->setText(QStringLiteral("https://brimwave.example/"));
  for (QLabel* link : {mail, web}) {
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
  }

  // Only set up here; it starts ticking in Load().
  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  Timer1_->setInterval(100);
  connect(Timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void gpslogo::Load() {
  SetTexts_gpslogo(this);
  background_->setPixmap(Picture(QStringLiteral("splash.jpg")));
  background_->lower();
  const bool splash = shared().db.SplashMode;
  // Looked up as QWidget because the list mixes labels, a line edit and buttons. A name added to
  // the window must join one of the two lists, or it shows on both faces.
  for (const char* name : {"Label4", "Label3", "Label9", "Label10", "Command1", "Command2", "Command3"})
    if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) w->setVisible(splash);
  for (const char* name : {"Image1", "LabelBuild", "Label1", "Label2", "Label5", "Label6", "Label7", "Label8",
                           "Label11", "Label12", "Label13"})
    if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) w->setVisible(!splash);
  // Image1 is hidden on the start-up face, so its picture is read only for the about face.
  if (!splash)
    if (auto* image = findChild<QLabel*>(QStringLiteral("Image1")))
      image->setPixmap(Picture(QStringLiteral("logo.jpg")));
  Label10_->setText(shared().settings.DatabasePath);
  // Centres the window in the screen area left free by the desktop. With a free area of 1920 by
  // 1080 at 0, 0 the centre is 959, 539; less the window's own 248, 198 the corner goes to 711,
  // 341.
  if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  Timer1_->start();
}

// The field's text becomes the database path as it stands, whether typed or chosen.
void gpslogo::Command1_Click() {
  shared().settings.DatabasePath = Label10_->text();
  accept();
}

void gpslogo::Command2_Click() { reject(); }

// Cancel, Escape and close() on the visible window all end here. The flag is set only on the
// start-up face, so closing the about face does not count as a cancelled start.
void gpslogo::reject() {
  if (shared().db.SplashMode) canceled_ = true;
  QDialog::reject();
}

void gpslogo::Command3_Click() {
  FileChoice c;
  c.mustExist = true;
  // The dialog opens in the folder of the path now in the settings, not of a text still being
  // typed.
  c.initialDir = paths::toLocalPath(GetDirectoryPart(shared().settings.DatabasePath));
  c.filter = QStringLiteral("Database (*.mdb)|*.mdb");
  c.defaultExt = QStringLiteral("mdb");
  const QString chosen = databaseUi().chooseFile(c);
  // An empty name means cancelled: settings and field keep what they had. Otherwise both are
  // updated, so they agree.
  if (chosen.isEmpty()) return;
  shared().settings.DatabasePath = chosen;
  Label10_->setText(chosen);
}

// Polled every 100 ms, so a flag raised after the window opened still closes it, on either face.
void gpslogo::Timer1_Timer() {
  if (shared().mainwin.StartedByAutomation) close();
}

// Plain labels pass their presses on to the window, so a click nearly anywhere closes the about
// face. The start-up face ignores it, since it waits for a button.
void gpslogo::mousePressEvent(QMouseEvent* event) {
  if (!shared().db.SplashMode) close();
  QDialog::mousePressEvent(event);
}

// Returning true ends the event here. For the links this is essential: a press passed on would
// reach mousePressEvent() and close the window.
bool gpslogo::eventFilter(QObject* watched, QEvent* event) {
  const QString name = watched->objectName();
  // Only the double click is taken, as a shortcut for the "..." button; single presses pass
  // through, so the path can still be edited.
  if (event->type() == QEvent::MouseButtonDblClick && name == QLatin1String("Label10")) {
    Command3_Click();
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress) {
    if (name == QLatin1String("Image1")) {
      close();
      return true;
    }
    if (name == QLatin1String("Label11")) {
      // The label's text is itself the link target, so changing the shown text changes what is
      // opened.
      OpenDocument(QStringLiteral("mailto:") + qobject_cast<QLabel*>(watched)->text());
      return true;
    }
    if (name == QLatin1String("Label13")) {
      OpenDocument(qobject_cast<QLabel*>(watched)->text());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace bw
