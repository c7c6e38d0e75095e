/*
 * Builds a fixed-size dialog that settles whether the information database already held in shared
 * state stays open. The constructor lays out the widgets and Load() sets the texts and the tick.
 * Open records the tick in shared state and accepts, leaving the database open. Cancel and the
 * close box both end in reject(), which closes the database and clears its flags.
 */
#include "store/database/gpsinf.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"

namespace bw {

namespace {

// The layout figures are in twips, 15 to a pixel: 5520 by 3180 becomes 368 by 212 pixels.
constexpr int kTwips = 15;

}  // namespace

gpsinf::gpsinf(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpsinf"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(5520 / kTwips, 3180 / kTwips);

  auto* image = new QLabel(this);
  image->setObjectName(QStringLiteral("Image1"));
  image->setGeometry(120 / kTwips, 120 / kTwips, 960 / kTwips, 960 / kTwips);
  image->setScaledContents(true);

  static const char* const captions[] = {"Name", "Version", "Copyright", "Area"};
  static const char* const values[] = {"naam", "version", "copyright", "area"};
  // Rows lie 420 twips (28 pixels) apart. The value labels get no text here, only object names by
  // which they can be found.
  for (int i = 0; i < 4; ++i) {
    auto* caption = new QLabel(QString::fromLatin1(captions[i]), this);
    caption->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    caption->setGeometry(1200 / kTwips, (120 + 420 * i) / kTwips, 1080 / kTwips, 300 / kTwips);
    auto* value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(values[i]));
    value->setGeometry(2340 / kTwips, (120 + 420 * i) / kTwips, 3000 / kTwips, 300 / kTwips);
    value->setFrameShape(QFrame::Box);
    value->setAutoFillBackground(true);
    value->setBackgroundRole(QPalette::ToolTipBase);
    value->setForegroundRole(QPalette::ToolTipText);
  }

  showinfo_ = new QCheckBox(QStringLiteral("Show info"), this);
  showinfo_->setObjectName(QStringLiteral("showinfo"));
  showinfo_->setGeometry(1200 / kTwips, 1860 / kTwips, 3000 / kTwips, 300 / kTwips);

  auto* open = new QPushButton(QStringLiteral("&Open"), this);
  open->setObjectName(QStringLiteral("Command1"));
  open->setGeometry(1200 / kTwips, 2400 / kTwips, 1215 / kTwips, 375 / kTwips);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  cancel->setGeometry(2760 / kTwips, 2400 / kTwips, 1215 / kTwips, 375 / kTwips);
  connect(open, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });
  ui::SetWindowButtons(this, open, cancel);
}

void gpsinf::Load() {
  SetTexts_gpsinf(this);
  showinfo_->setChecked(true);
}

void gpsinf::Command1_Click() {
  auto& st = shared();
  st.db.ShowInfoPoints = showinfo_->isChecked();
  // Without the tick no redraw is requested here.
  if (st.db.ShowInfoPoints) st.chart.RequestRedraw = true;
  accept();
}

void gpsinf::Command2_Click() { reject(); }

// QDialog sends Escape and the close box here as well, so the clean-up belongs here and not in the
// button's handler. Accepting does not pass through it.
void gpsinf::reject() {
  auto& d = shared().db;
  // The pointer may be empty; the flags are cleared either way.
  if (d.InfoDb) d.InfoDb->Close();
  d.InfoDb.reset();
  d.InfoDbOpen = false;
  d.ShowInfoPoints = false;  // nothing of a closed collection is drawn
  QDialog::reject();
}

}  // namespace bw
