/*
 * Edits one to four serial channels in a dialog whose number of tabs is the number of channels.
 * Load fills the pages from ReadCommSetup, pages() reads them back in the same form, and
 * Command1_Click hands that to StoreCommSetup. Device names belong to port numbers, not to pages:
 * they live in devices_, and each page shows the entry of the port it has selected. The `s_comm`
 * menu entry is disabled from Load until finish, or until the destructor if the window goes
 * without finish.
 */
#include "nmea/gpscomm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/comm/commcontrol.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"

namespace bw {

namespace {

QString element(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

QLabel* label(QWidget* parent, const char* name, int i, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(element(name, i));
  return l;
}

QRadioButton* option(QWidget* parent, QButtonGroup* group, const char* name, int i, const QString& text) {
  auto* b = new QRadioButton(text, parent);
  b->setObjectName(element(name, i));
  group->addButton(b);
  return b;
}

void check(QRadioButton* b) {
  if (b) b->setChecked(true);
}

// Clears a group of options so that none is selected.
void clearGroup(QButtonGroup* group) {
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
}

}  // namespace

gpscomm::gpscomm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpscomm"));
  setWindowTitle(QStringLiteral("Communication"));

  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("TabStrip1"));
  tabs_->setExpanding(false);
  tabs_->addTab(QStringLiteral("1"));
  stack_ = new QStackedWidget(this);
  // All four pages exist from the start, whatever the channel count. A deleted channel's page
  // therefore keeps its values, and adding the channel again in the same window brings them back.
  for (int i = 0; i < 4; ++i) stack_->addWidget(buildPage(i));

  auto* add = new QPushButton(QStringLiteral("&Add"), this);
  add->setObjectName(QStringLiteral("Command3"));
  auto* del = new QPushButton(QStringLiteral("&Delete"), this);
  del->setObjectName(QStringLiteral("Command4"));
  auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  // The fixed buffer settings are shown nowhere; their labels stay hidden.
  for (const char* name : {"Label14", "Label15"}) {
    auto* hidden = new QLabel(
        QLatin1String(name) == QLatin1String("Label14") ? QStringLiteral("Rbuffer") : QStringLiteral("RThreshold"),
        this);
    hidden->setObjectName(QLatin1String(name));
    hidden->hide();
  }

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(del);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* main = new QVBoxLayout(this);
  main->addWidget(tabs_);
  main->addWidget(stack_);
  main->addLayout(buttons);

  connect(tabs_, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(add, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(del, &QPushButton::clicked, this, [this] { Command4_Click(); });
  ui::SetWindowButtons(this, nullptr, nullptr);

  Load();
}

gpscomm::~gpscomm() {
  // Covers a window destroyed without Ok or Cancel, for example along with its parent; otherwise
  // the menu entry would stay disabled.
  if (!finished_) shared().mainwin.menu(QStringLiteral("s_comm")).enabled = true;
}

QWidget* gpscomm::buildPage(int i) {
  auto* page = new QWidget(this);
  page->setObjectName(element("Picture1", i));
  Page& p = pages_[size_t(i)];
  auto* g = new QGridLayout(page);

  g->addWidget(label(page, "Label1", i, QStringLiteral("Baudrate")), 0, 0);
  p.baudrate = new QComboBox(page);
  p.baudrate->setObjectName(element("baudrate", i));
  p.baudrate->addItems(nmea::BaudRates());
  g->addWidget(p.baudrate, 0, 1, 1, 4);

  const auto row = [&](int r, const char* caption, const QString& text, std::initializer_list<QRadioButton*> options) {
    g->addWidget(label(page, caption, i, text), r, 0);
    int c = 1;
    for (QRadioButton* b : options) g->addWidget(b, r, c++);
  };
  // Each choice has its own button group. Radio buttons with the same parent exclude one another
  // by default, so without the groups choosing a parity would clear the bits, the port and the
  // handshake.
  auto* parity = new QButtonGroup(page);
  p.parityno = option(page, parity, "parityno", i, QStringLiteral("N"));
  p.parityeven = option(page, parity, "parityeven", i, QStringLiteral("E"));
  p.parityodd = option(page, parity, "parityodd", i, QStringLiteral("O"));
  row(1, "Label2", QStringLiteral("Parity"), {p.parityno, p.parityeven, p.parityodd});
  auto* bits = new QButtonGroup(page);
  p.bits7 = option(page, bits, "bits7", i, QStringLiteral("7"));
  p.bits8 = option(page, bits, "bits8", i, QStringLiteral("8"));
  row(2, "Label3", QStringLiteral("Bits"), {p.bits7, p.bits8});
  auto* stop = new QButtonGroup(page);
  p.stopbits1 = option(page, stop, "stopbits1", i, QStringLiteral("1"));
  p.stopbits2 = option(page, stop, "stopbits2", i, QStringLiteral("2"));
  row(3, "Label4", QStringLiteral("Stopbits"), {p.stopbits1, p.stopbits2});
  auto* port = new QButtonGroup(page);
  for (int n = 0; n < 4; ++n) {
    const QByteArray name = "port" + QByteArray::number(n + 1);
    p.port[size_t(n)] = option(page, port, name.constData(), i, QString::number(n + 1));
    // A change of port toggles two buttons, the old one off and the new one on. Only the second is
    // answered, when the new port is already the checked one.
    connect(p.port[size_t(n)], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) showDeviceOf(i);
    });
  }
  row(4, "Label5", QStringLiteral("Port"), {p.port[0], p.port[1], p.port[2], p.port[3]});

  // The device a COM port number opens, offered from the devices that exist.
  g->addWidget(label(page, "Label16", i, QStringLiteral("Device")), 5, 0);
  p.device = new QComboBox(page);
  p.device->setObjectName(element("device", i));
  p.device->setEditable(true);
  // A typed device is taken from the text, and NoInsert keeps Enter from adding it to the offered
  // list.
  p.device->setInsertPolicy(QComboBox::NoInsert);
  p.device->setMinimumContentsLength(28);
  g->addWidget(p.device, 5, 1, 1, 4);
  // This signal also comes when code changes the text, so Load and showDeviceOf block it to keep
  // their own writes from counting as edits.
  connect(p.device, &QComboBox::currentTextChanged, this, [this, i](const QString& text) { deviceEdited(i, text); });

  auto* hand = new QButtonGroup(page);
  p.hand[0] = option(page, hand, "hand1", i, QStringLiteral("None"));
  p.hand[1] = option(page, hand, "hand2", i, QStringLiteral("XON/XOFF"));
  p.hand[2] = option(page, hand, "hand3", i, QStringLiteral("RTS/CTS"));
  row(6, "Label13", QStringLiteral("Handshaking"), {p.hand[0], p.hand[1], p.hand[2]});

  p.nmeaoutput = new QCheckBox(QStringLiteral("NMEA output"), page);
  p.nmeaoutput->setObjectName(element("nmeaoutput", i));
  p.autopilot = new QCheckBox(QStringLiteral("Autopilot"), page);
  p.autopilot->setObjectName(element("autopilot", i));
  g->addWidget(p.nmeaoutput, 7, 1, 1, 2);
  g->addWidget(p.autopilot, 7, 3, 1, 2);
  // clicked is sent for the user's clicks only. The boxes that outputBox_Click unticks, and those
  // Load sets, do not call back here.
  connect(p.nmeaoutput, &QCheckBox::clicked, this, [this, box = p.nmeaoutput] { outputBox_Click(box, true); });
  connect(p.autopilot, &QCheckBox::clicked, this, [this, box = p.autopilot] { outputBox_Click(box, false); });
  g->setRowStretch(8, 1);
  return page;
}

void gpscomm::Load() {
  SharedState& s = shared();
  s.mainwin.menu(QStringLiteral("s_comm")).enabled = false;
  SetTexts_gpscomm(this);
  stack_->setCurrentIndex(0);

  // Must come before the pages are filled: checking a port button below runs showDeviceOf at once,
  // and that reads devices_.
  for (int n = 0; n < 4; ++n) devices_[size_t(n)] = comm::DevicePathForPort(n + 1);
  const QStringList offered = nmea::ListSerialDevices();

  const nmea::CommSetup setup = nmea::ReadCommSetup(s.settings);
  // The constructor has already made tab "1", so a count of 3 adds "2" and "3".
  for (int n = 2; n <= setup.count; ++n) tabs_->addTab(QString::number(n));
  for (int i = 0; i < 4; ++i) {
    const nmea::ChannelSetup& c = setup.channels[size_t(i)];
    Page& p = pages_[size_t(i)];
    {
      // Adding items to an empty box makes the first one current, which would otherwise reach
      // deviceEdited as if the user had chosen it.
      const QSignalBlocker block(p.device);
      p.device->addItems(offered);
    }
    p.baudrate->setCurrentIndex(c.baudIndex);
    // Ports count from 1 and the buttons from 0, so port 3 checks button 2. Port 0 means none and
    // leaves the group without a choice, as a handshake of -1 does below.
    if (c.port >= 1) check(p.port[size_t(c.port - 1)]);
    check(c.bits7 ? p.bits7 : p.bits8);
    // Any letter other than N or E is shown as odd.
    check(c.parity == QLatin1Char('N') ? p.parityno : c.parity == QLatin1Char('E') ? p.parityeven : p.parityodd);
    check(c.stop1 ? p.stopbits1 : p.stopbits2);
    if (c.handshake >= 0) check(p.hand[size_t(c.handshake)]);
    p.nmeaoutput->setChecked(c.nmeaOutput);
    p.autopilot->setChecked(c.autopilot);
    // Needed even after the port was checked: with port 0 no button was toggled, and only this
    // call clears and disables the device field.
    showDeviceOf(i);
  }
}

int gpscomm::channelCount() const { return tabs_->count(); }

// Fills all four channels, those beyond the count included; the count tells which are in use. A
// group with no choice gives port 0 or handshake -1, the values Load takes for "none", so an unset
// choice survives a load and a store.
nmea::CommSetup gpscomm::pages() const {
  nmea::CommSetup setup;
  setup.count = channelCount();
  for (int i = 0; i < 4; ++i) {
    const Page& p = pages_[size_t(i)];
    nmea::ChannelSetup& c = setup.channels[size_t(i)];
    c.baudIndex = p.baudrate->currentIndex();
    c.port = 0;
    for (int n = 0; n < 4; ++n)
      if (p.port[size_t(n)]->isChecked()) c.port = n + 1;
    c.bits7 = p.bits7->isChecked();
    c.parity = p.parityno->isChecked()    ? QLatin1Char('N')
               : p.parityodd->isChecked() ? QLatin1Char('O')
                                          : QLatin1Char('E');
    c.stop1 = p.stopbits1->isChecked();
    c.handshake = -1;
    for (int h = 0; h < 3; ++h)
      if (p.hand[size_t(h)]->isChecked()) c.handshake = h;
    c.nmeaOutput = p.nmeaoutput->isChecked();
    c.autopilot = p.autopilot->isChecked();
  }
  return setup;
}

void gpscomm::outputBox_Click(QCheckBox* clicked, bool nmeaOutput) {
  // Unticking needs no work, since no channel at all may carry an output. Ticking the autopilot on
  // channel 3 clears it on the other three and leaves the NMEA output boxes alone.
  if (!clicked->isChecked()) return;
  // At most one channel carries each output; one channel may carry both.
  for (Page& p : pages_) {
    QCheckBox* box = nmeaOutput ? p.nmeaoutput : p.autopilot;
    if (box != clicked) box->setChecked(false);
  }
}

void gpscomm::TabStrip1_Click() {
  const int tab = tabs_->currentIndex();
  // The page is found from the tab's caption, so "3" shows page 2 and the captions must stay plain
  // numbers. The index is -1 when no tab is current.
  if (tab >= 0) stack_->setCurrentIndex(tabs_->tabText(tab).toInt() - 1);
}

// Tabs are added only up to four, the number of pages built.
void gpscomm::Command3_Click() {
  // Only the window's channel count changes here; Ok stores it.
  if (tabs_->count() <= 3) tabs_->addTab(QString::number(tabs_->count() + 1));
}

void gpscomm::Command4_Click() {
  // The first channel cannot be deleted. If the removed tab was the current one, the tab bar picks
  // another and currentChanged brings up its page.
  if (tabs_->count() >= 2) tabs_->removeTab(tabs_->count() - 1);
}

void gpscomm::showDeviceOf(int page) {
  Page& p = pages_[size_t(page)];
  int port = 0;
  for (int n = 0; n < 4; ++n)
    if (p.port[size_t(n)]->isChecked()) port = n + 1;
  // Without the blocker the text set here would come back through deviceEdited, which in turn
  // refreshes the other pages. The port number is one above its index, so port 2 shows
  // devices_[1].
  const QSignalBlocker block(p.device);
  p.device->setEnabled(port != 0);
  p.device->setCurrentText(port != 0 ? devices_[size_t(port - 1)] : QString());
}

// Stores the text under the page's checked port. If pages 0 and 2 both have port 2, an edit on
// page 0 goes to devices_[1] and page 2 shows it at once. Spaces at the ends are dropped from the
// stored name but stay in the field being typed in.
void gpscomm::deviceEdited(int page, const QString& text) {
  const Page& p = pages_[size_t(page)];
  for (int n = 0; n < 4; ++n)
    if (p.port[size_t(n)]->isChecked()) devices_[size_t(n)] = text.trimmed();
  // Other pages on the same port number show the same device.
  for (int i = 0; i < 4; ++i)
    if (i != page) showDeviceOf(i);
}

void gpscomm::Command1_Click() {
  SharedState& s = shared();
  // The settings go first: when two channels claim the same port, the window stays open and the
  // port map has not been touched.
  if (nmea::StoreCommSetup(pages(), s.settings) == nmea::StoreOutcome::SamePortUsedTwice) {
    ui::ShowMessage(s.texts.MsgSamePortUsedTwice, ui::Icon::Exclamation);
    return;
  }
  // Only real changes are written to the port map. An emptied device field counts as no change, so
  // the port keeps the device it had.
  for (int n = 0; n < 4; ++n)
    if (!devices_[size_t(n)].isEmpty() && devices_[size_t(n)] != comm::DevicePathForPort(n + 1))
      comm::SetDevicePathForPort(n + 1, devices_[size_t(n)]);
  finish(QDialog::Accepted);
}

void gpscomm::Command2_Click() { finish(QDialog::Rejected); }

void gpscomm::reject() { Command2_Click(); }

// Every regular way out ends here. finished_ keeps the destructor from enabling the menu entry a
// second time, when another window of this kind may already have disabled it. done() is used
// because reject() leads back here through Command2_Click.
void gpscomm::finish(int result) {
  finished_ = true;
  shared().mainwin.menu(QStringLiteral("s_comm")).enabled = true;
  done(result);
}

}  // namespace bw
