// The line reader on the main window's side: the transfer window (the one that started the
// transfer, else the active child window), its controls by name, and the storing routines
// reached through the hooks.
#include "exchange/magellanlink.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QVBoxLayout>

#include "exchange/garminpackets.h"

using namespace bw::magellan;

namespace {

class TransferWindow : public QWidget {
  Q_OBJECT
 public:
  // The object names matter more than the member names here, since both the reader and text() find
  // these controls by name; a changed name would break the lookup, not the build.
  TransferWindow() {
    auto* layout = new QVBoxLayout(this);
    for (const char* name : {"LabelGPS", "LabelWP"}) {
      auto* label = new QLabel(this);
      label->setObjectName(QString::fromLatin1(name));
      layout->addWidget(label);
    }
    bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setRange(0, 10);
    bar->setValue(0);
    layout->addWidget(bar);
  }
  // findChild returns null for an unknown name and the result is used unchecked, so pass just the
  // two names given to labels in the constructor.
  QString text(const char* name) const { return findChild<QLabel*>(QString::fromLatin1(name))->text(); }
  QProgressBar* bar;
  int completions = 0;

 public slots:
  // Counts calls so that a total of 2 at the end shows the SECOND record, which came without an
  // END sentence, completed nothing.
  void TransferComplete() { ++completions; }
};

// The hooks outlive the test but hold a pointer and references to its local variables. Resetting
// them in a destructor also covers a test that is left early.
struct HooksGuard {
  ~HooksGuard() { hooks() = MagellanHooks(); }
};

}  // namespace

TEST(MagellanLink, ActiveTransferWindowShowsProgressAndCompletes) {
  HooksGuard guard;
  QMdiArea area;
  auto* window = new TransferWindow;
  area.addSubWindow(window)->show();
  area.show();
  area.setActiveSubWindow(area.subWindowList().first());

  QString buffer;
  std::vector<QString> stored;
  int identity = 0;
  hooks().receiverBuffer = &buffer;
  hooks().setIdentity = [&](const Identity& id) { identity = id.productId; };
  hooks().storeWaypoint = [&](const Position&, const QString&, QString& ident, QString&) { stored.push_back(ident); };

  // Three sentences arrive in one read: version, waypoint and end. CloseSentence adds the checksum
  // of the waypoint sentence; the other two carry theirs in the text. A single timer call must
  // work through all three and empty the buffer.
  buffer = QStringLiteral("$PMGNVER,27,1.10,TEST UNIT*52\r\n") +
           CloseSentence(QStringLiteral("$PMGNWPL,4917.1645,N,12310.1910,W,0000000,M,BOAT,Base camp,a")) +
           QStringLiteral("\r\n$PMGNCMD,END*3D\r\n");
  gpstimer_Timer(&area);
  EXPECT_TRUE(buffer.isEmpty());
  EXPECT_EQ(identity, 27);
  EXPECT_EQ(window->text("LabelGPS"), QStringLiteral("ID: 27, Ver: 1.10\n\rTEST UNIT"));
  EXPECT_EQ(window->text("LabelWP"), QStringLiteral("Magellan Waypoint 1: BOAT  "));
  EXPECT_EQ(window->bar->value(), 1);
  // The four letters of BOAT arrive at the hook padded with two blanks to six characters.
  EXPECT_EQ(stored, std::vector<QString>{QStringLiteral("BOAT  ")});
  EXPECT_EQ(window->completions, 1);

  // Another child window active: the record is stored, the transfer window left alone.
  auto* other = new QWidget;
  area.addSubWindow(other)->show();
  area.setActiveSubWindow(area.subWindowList().last());
  buffer = CloseSentence(QStringLiteral("$PMGNWPL,0100.000,N,00100.000,E,0,M,SECOND,,a")) + QStringLiteral("\r\n");
  gpstimer_Timer(&area);
  EXPECT_EQ(stored.size(), 2u);
  EXPECT_EQ(window->text("LabelWP"), QStringLiteral("Magellan Waypoint 1: BOAT  "));

  // The window that started the transfer keeps it, whichever window is active.
  bw::exchange::SetGarminTransferWindow(window);
  buffer = CloseSentence(QStringLiteral("$PMGNWPL,0100.000,N,00100.000,E,0,M,THIRD,,a")) +
           QStringLiteral("\r\n$PMGNCMD,END*3D\r\n");
  gpstimer_Timer(&area);
  // The claim is given back inside the test, because the area deletes the window when it goes out
  // of scope.
  bw::exchange::ReleaseGarminTransferWindow(window);
  EXPECT_EQ(stored.size(), 3u);
  // The number is 3, not 2: SECOND was counted although it was not shown. THIRD has five letters
  // and so gets one blank.
  EXPECT_EQ(window->text("LabelWP"), QStringLiteral("Magellan Waypoint 3: THIRD "));
  EXPECT_EQ(window->completions, 2);
}

#include "magellanlink_test.moc"
