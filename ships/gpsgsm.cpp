/*
 * Shows the stored settings of the ships' modem line as option buttons and a list of baud rates,
 * and writes them back on Ok. The constructor builds the controls with a starting choice in most
 * groups, then Load checks the options that match the settings. Command1_Click reads the same
 * controls into the shared settings, while Command2_Click closes without touching them. Buttons
 * are not kept as members: option() finds them by object name, so the names given in the
 * constructor tie the three steps together. Load disables the menu item and Unload enables it
 * again.
 */
#include "ships/gpsgsm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "geodesy/windowfields.h"
#include "platform/help/help.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "texts/ships_texts.h"
#include "texts/textbinding.h"

namespace bw::ships {

namespace {

constexpr int kHelpTopic = 1044;

// A frame of option buttons that exclude each other, with its label in front.
QFrame* frame(QWidget* parent, const char* name, int top, const char* label) {
  // The label parameter is an object name, not a caption; no text is set here.
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(label));
  l->setGeometry(8, top + 4, 90, 20);
  auto* f = new QFrame(parent);
  f->setObjectName(QLatin1String(name));
  f->setGeometry(100, top, 260, 28);
  return f;
}

QRadioButton* optionIn(QFrame* f, const QString& name, const QString& designed, int index) {
  // Qt makes radio buttons with the same parent exclude each other, so each group needs its own
  // frame as parent.
  auto* b = new QRadioButton(designed, f);
  b->setObjectName(name);
  b->setGeometry(4 + index * 64, 4, 62, 20);
  return b;
}

}  // namespace

const QStringList& ModemBaudrates() {
  // Rates are kept as text because the setting is text too; Load finds the row by comparing
  // strings.
  static const QStringList rates{QStringLiteral("110"),  QStringLiteral("300"),  QStringLiteral("600"),
                                 QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
                                 QStringLiteral("9600")};
  return rates;
}

gpsgsm::gpsgsm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("gpsgsm"));
  // Clears just these two flags and keeps the rest of the window's flags.
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  setFixedSize(372, 300);

  QFrame* receive = frame(this, "Picture6", 8, "Label6");
  optionIn(receive, QStringLiteral("Option1"), QStringLiteral("Y"), 0);
  optionIn(receive, QStringLiteral("Option2"), QStringLiteral("N"), 1);

  auto* baudLabel = new QLabel(this);
  baudLabel->setObjectName(QStringLiteral("Label1"));
  baudLabel->setGeometry(8, 44, 90, 20);
  baudrate_ = new QComboBox(this);
  baudrate_->setObjectName(QStringLiteral("baudrate"));
  baudrate_->setGeometry(104, 42, 100, 22);

  QFrame* parity = frame(this, "Picture2", 72, "Label2");
  optionIn(parity, QStringLiteral("parityno"), QStringLiteral("N"), 0);
  optionIn(parity, QStringLiteral("parityodd"), QStringLiteral("E"), 1)->setChecked(true);
  optionIn(parity, QStringLiteral("parityeven"), QStringLiteral("O"), 2);

  QFrame* bits = frame(this, "picture5", 104, "Label3");
  optionIn(bits, QStringLiteral("bits7"), QStringLiteral("7"), 0);
  optionIn(bits, QStringLiteral("bits8"), QStringLiteral("8"), 1)->setChecked(true);

  QFrame* stop = frame(this, "Picture3", 136, "Label4");
  optionIn(stop, QStringLiteral("stopbits1"), QStringLiteral("1"), 0);
  optionIn(stop, QStringLiteral("stopbits2"), QStringLiteral("2"), 1)->setChecked(true);

  QFrame* port = frame(this, "Picture4", 168, "Label5");
  for (int i = 1; i <= 4; ++i) {
    QRadioButton* b = optionIn(port, QStringLiteral("port%1").arg(i), QString::number(i), i - 1);
    // Replaces the usual spacing of 64 with 50: port 4 starts at 4 + 3 * 50 = 154 and ends at 202.
    b->setGeometry(4 + (i - 1) * 50, 4, 48, 20);
    if (i == 1) b->setChecked(true);
  }

  QFrame* hand = frame(this, "Picture1", 200, "Label13");
  // Wider than the other frames because its buttons are 84 wide: the third starts at 4 + 2 * 86 =
  // 176 and ends at 260.
  hand->setGeometry(100, 200, 266, 28);
  for (int i = 0; i < 3; ++i) {
    QRadioButton* b = optionIn(hand, texts::ElementName(QStringLiteral("hand"), i), QString(), i);
    b->setGeometry(4 + i * 86, 4, 84, 20);
    if (i == 0) b->setChecked(true);
  }

  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("Command1"));
  ok->setGeometry(100, 250, 80, 26);
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("Command2"));
  cancel->setGeometry(190, 250, 80, 26);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });
  ui::SetWindowButtons(this, ok, cancel);

  // Must follow the creation of all controls, since Load looks them up by name.
  Load();
}

gpsgsm::~gpsgsm() { Unload(); }

// Searches the frames as well, as findChild goes through all descendants. It gives null for an
// unknown name and the callers use the result unchecked, so a button renamed in the constructor
// must be renamed in Load and Command1_Click too.
QRadioButton* gpsgsm::option(const char* name) const { return findChild<QRadioButton*>(QLatin1String(name)); }

void gpsgsm::Load() {
  SetHelpContext(this, kHelpTopic);
  SetMainMenuEnabled(QStringLiteral("s_gsm"), false);
  SetTexts_gpsgsm(this);
  const auto& s = shared().settings;

  option(s.ShipsCommunication != 0 ? "Option1" : "Option2")->setChecked(true);
  baudrate_->addItems(ModemBaudrates());
  // A stored rate that is not in the list, such as "19200", gives -1 and leaves the box without a
  // selection.
  baudrate_->setCurrentIndex(int(ModemBaudrates().indexOf(s.ShipsBaudrate)));
  // "3" is found at index 2 and gives port 3. Other text gives -1 + 1 = 0, and port 1 stays
  // checked from the constructor.
  const int port = int(QStringList{"1", "2", "3", "4"}.indexOf(s.ShipsPort)) + 1;
  if (port >= 1) option(QStringLiteral("port%1").arg(port).toLatin1().constData())->setChecked(true);
  option(s.ShipsBits == QLatin1String("7") ? "bits7" : "bits8")->setChecked(true);
  // Letters other than N and E are shown as parityodd.
  option(s.ShipsParity == QLatin1String("N")   ? "parityno"
         : s.ShipsParity == QLatin1String("E") ? "parityeven"
                                               : "parityodd")
      ->setChecked(true);
  // ShipsParitybits holds the number of stop bits; a value other than "1" shows as 2.
  option(s.ShipsParitybits == QLatin1String("1") ? "stopbits1" : "stopbits2")->setChecked(true);
  // Outside 0 to 2 there is no button to find, so the first one stays checked.
  if (s.ShipsHandshake >= 0 && s.ShipsHandshake <= 2)
    option(texts::ElementName(QStringLiteral("hand"), s.ShipsHandshake).toLatin1().constData())->setChecked(true);
}

void gpsgsm::Command1_Click() {
  auto& s = shared().settings;
  // Written as -1 or 0, though Load takes any non-zero value as on.
  s.ShipsCommunication = option("Option1")->isChecked() ? -1 : 0;
  for (int i = 1; i <= 4; ++i)
    if (option(QStringLiteral("port%1").arg(i).toLatin1().constData())->isChecked()) s.ShipsPort = QString::number(i);
  // With nothing selected the stored rate is kept, so an unlisted one survives Ok.
  if (baudrate_->currentIndex() >= 0) s.ShipsBaudrate = baudrate_->currentText();
  // A stored value that Load did not recognise is replaced here by the option shown for it: "5"
  // data bits appears as 8 and is written back as "8".
  s.ShipsBits = option("bits7")->isChecked() ? QStringLiteral("7") : QStringLiteral("8");
  s.ShipsParity = option("parityno")->isChecked()    ? QStringLiteral("N")
                  : option("parityodd")->isChecked() ? QStringLiteral("O")
                                                     : QStringLiteral("E");
  s.ShipsParitybits = option("stopbits1")->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
  for (int i = 0; i < 3; ++i)
    if (option(texts::ElementName(QStringLiteral("hand"), i).toLatin1().constData())->isChecked())
      s.ShipsHandshake = int16_t(i);
  CloseChildWindow(this);
}

void gpsgsm::Command2_Click() { CloseChildWindow(this); }

void gpsgsm::Unload() {
  if (unloaded_) return;
  // Set before the menu item is enabled, so that the destructor does not enable it a second time
  // after closeEvent has.
  unloaded_ = true;
  SetMainMenuEnabled(QStringLiteral("s_gsm"), true);
}

void gpsgsm::closeEvent(QCloseEvent* e) {
  Unload();
  QWidget::closeEvent(e);
}

}  // namespace bw::ships
