/*
 * Maintains the waypoint types, each a description with an icon file, through a list window over
 * the table and a modal dialog for one type. The two share one DescriptionResult: the list window
 * fills it, the dialog holds a reference to it and writes the fields back on Ok, and the cancel
 * flag tells the list window whether to store anything. The file dialog and the type dialog are
 * both called through function objects that can be replaced. After an added or changed row the
 * list is filled again.
 */
#include "navobjects/gpstype.h"

#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "geodesy/windowfields.h"
#include "navobjects/waypointrows.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/paths/winpath.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/files.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/inuse_texts.h"

namespace bw::navobjects {

namespace {

// A static inside the function is built at the first call, so a chooser may be set at any time,
// even during static initialisation. The reference returned lets SetIconFileChooser replace it.
IconFileChooser& chooser() {
  static IconFileChooser c = [](const QString& folder) {
    return QFileDialog::getOpenFileName(nullptr, QString(), paths::toLocalPath(folder),
                                        QStringLiteral("Icons (*.ICO *.ico)"));
  };
  return c;
}

}  // namespace

// An empty function is allowed too: browse then acts as if the file dialog had been cancelled.
void SetIconFileChooser(IconFileChooser c) { chooser() = std::move(c); }

bool LoadIconPreview(QLabel* picture, const QString& storedPath) {
  // Trimming makes the single blank stored for a type without icon an empty path.
  const QString file = paths::resolveExisting(storedPath.trimmed());
  if (file.isEmpty()) return false;
  QImageReader reader(file);
  const QImage image = reader.read();
  if (image.isNull()) return false;
  picture->setPixmap(QPixmap::fromImage(image));
  return true;
}

// ---------------------------------------------------------------- dialog

gpsetype::gpsetype(DescriptionResult& result, QWidget* parent) : QDialog(parent), result_(result) {
  setObjectName(QStringLiteral("gpsetype"));
  // Twips at 15 to a pixel: 5130 by 2700 gives 342 by 180.
  setFixedSize(5130 / 15, 2700 / 15);
  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("Label1"));
  label->setGeometry(8, 8, 100, 22);
  description_ = new QLineEdit(this);
  description_->setObjectName(QStringLiteral("description"));
  description_->setMaxLength(50);
  description_->setGeometry(112, 8, 225, 22);
  InstallFieldBehaviour(description_, FieldKind::Description);
  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setGeometry(8, 40, 329, 97);
  picture_ = new QLabel(frame);
  picture_->setObjectName(QStringLiteral("Picture1"));
  picture_->setGeometry(8, 16, 27, 27);
  // Icons come in several sizes; scaling fits each into the 27 by 27 label.
  picture_->setScaledContents(true);
  // A QLabel has no clicked signal, so a click on the picture is caught in eventFilter.
  picture_->installEventFilter(this);
  filenaam_ = new QLineEdit(frame);
  filenaam_->setObjectName(QStringLiteral("filenaam"));
  filenaam_->setGeometry(48, 24, 273, 22);
  filenaam_->installEventFilter(this);
  auto* browseButton = new QPushButton(frame);
  browseButton->setObjectName(QStringLiteral("Command3"));
  browseButton->setGeometry(8, 64, 80, 24);
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("Command1"));
  ok->setGeometry(6, 150, 80, 24);
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("Command2"));
  cancel->setGeometry(100, 150, 80, 24);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });

  SetWindowHelp(this, 1002);
  SetTexts_gpsetype(this);
  // Ok is no default button and neither is Browse: Enter in a field presses nothing.
  ui::SetWindowButtons(this, nullptr, cancel);
  description_->setText(result_.description);
  filenaam_->setText(result_.filenaam);
  // The name may be the one blank that stands for no icon, hence the trim before the test.
  if (!filenaam_->text().trimmed().isEmpty()) LoadIconPreview(picture_, filenaam_->text());
  // Preset so that Cancel, Escape and the close box all count as cancelled without code of their
  // own; only Command1_Click clears it.
  result_.cancel = true;
}

bool gpsetype::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && event->type() == QEvent::MouseButtonRelease) {
    browse();
    return true;
  }
  if (watched == filenaam_) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      // Returning true below keeps the double click from the field, which would otherwise select
      // the word under the pointer.
      browse();
      return true;
    }
    SelectAllOnEntry(filenaam_, event);
    // The event is passed on afterwards, since the field needs its own focus handling as well.
    if (event->type() == QEvent::FocusOut) filenaam_LostFocus();
  }
  return QDialog::eventFilter(watched, event);
}

void gpsetype::browse() {
  // A reference to the setting itself: the assignment at the end makes the chosen folder the start
  // of the next search.
  QString& iconDir = shared().settings.IconDir;
  const QString chosen = chooser() ? chooser()(iconDir) : QString();
  // A cancelled dialog changes nothing: the name, the preview and the folder stay.
  if (chosen.isEmpty()) return;
  // The name is taken over even if the file turns out to be no picture; the preview then keeps
  // what it showed.
  filenaam_->setText(chosen);
  LoadIconPreview(picture_, chosen);
  iconDir = GetDirectoryPart(chosen);
}

// Only an emptied field clears the preview. A name that cannot be loaded leaves the last picture,
// as LoadIconPreview does not touch the label on failure.
void gpsetype::filenaam_LostFocus() {
  if (filenaam_->text().isEmpty())
    picture_->clear();
  else
    LoadIconPreview(picture_, filenaam_->text());
}

void gpsetype::Command1_Click() {
  if (description_->text().isEmpty()) {
    ui::ShowMessage(shared().texts.MsgDescriptionMustHaveAValue, ui::Icon::Information);
    description_->setFocus();
    return;
  }
  // The shared result is written only after the check, so a refused Ok leaves it as it was.
  result_.description = description_->text();
  result_.filenaam = filenaam_->text();
  result_.cancel = false;
  accept();
}

// ---------------------------------------------------------------- list window

gpstype::gpstype(QWidget* parent)
    : TableListWindow({QStringLiteral("gpstype"),
                       QStringLiteral("Waypoint types"),
                       QStringLiteral("description"),
                       1002,
                       QStringLiteral("&Waypoints"),
                       {QStringLiteral("wp_types")},
                       shared().texts.MsgTypeAlreadyExists,
                       {{QStringLiteral("SELECT COUNT(*) FROM Waypoints WHERE Type = ?1"), QStringLiteral("Type"),
                         &WaypointTypeInUseText}}},
                      parent) {
  setFixedSize(3840 / 15, 3180 / 15);
  Command4_->move(2604 / 15, 1596 / 15);
  // Held in a member so that another function can take the dialog's place. It must return only
  // when the user is done, as the callers read r straight afterwards; exec blocks until then.
  showDialog = [this](DescriptionResult& r) {
    gpsetype d(r, this);
    d.exec();
  };
  // Called here and not by the base constructor: the overrides listQuery and setTexts are in
  // effect only once the base part has been built.
  Load();
}

// For the same reason the unloading starts here, while this class's overrides still apply; in the
// base destructor they no longer would.
gpstype::~gpstype() { Unload(); }

// The blank in the table name makes the brackets necessary.
QString gpstype::listQuery() const { return QStringLiteral("SELECT * FROM [Waypoint types]  OrdER BY description"); }

void gpstype::setTexts() { SetTexts_gpstype(this); }

namespace {
// The icon column never holds an empty text: no icon is one blank.
QString storedIcon(const QString& name) { return name.isEmpty() ? QStringLiteral(" ") : name; }
}  // namespace

void gpstype::Command1_Click() {
  // A fresh result, so the dialog opens empty and shows nothing of the type edited before.
  result = DescriptionResult();
  result.cancel = true;
  showDialog(result);
  if (result.cancel) return;
  addRow([&](jet::Recordset& r) {
    r.SetField(QStringLiteral("description"), result.description);
    // A type entered without an icon is stored as " ", so a later edit reads back one blank and
    // not an empty text.
    r.SetField(QStringLiteral("Icon"), storedIcon(result.filenaam));
  });
  Refill();
}

void gpstype::Command2_Click() {
  if (!requireCurrent()) return;
  // The row is read again from the table, because the list may be older than the data. It is null
  // when the entry has been deleted meanwhile.
  auto rs = findRow(currentEntry());
  if (!rs) {
    entryGone();
    return;
  }
  result.description = rs->Field(QStringLiteral("description")).toString();
  result.filenaam = rs->Field(QStringLiteral("Icon")).toString();
  result.cancel = true;
  showDialog(result);
  if (result.cancel) return;
  // Changes the row found before the dialog opened; rs stays open while the user types.
  editRow(*rs, [&](jet::Recordset& r) {
    r.SetField(QStringLiteral("description"), result.description);
    r.SetField(QStringLiteral("Icon"), storedIcon(result.filenaam));
  });
  Refill();
}

// The waypoint and the route selection are both opened anew, so neither goes on with what it read
// before the type was deleted.
void gpstype::afterDelete() {
  ReopenWaypointSelection();
  ReopenRouteSelection();
}

void gpstype::Command4_Click() {
  if (!requireCurrent()) return;
  auto rs = findRow(currentEntry());
  if (!rs) {
    entryGone();
    return;
  }
  // Set before the window is shown, because gpswps builds its query from this filter while it is
  // constructed. With type 7 here, new waypoints in that window are also preset to type 7. Its
  // unloadSteps puts the filter back to 0.
  shared().waypointlists.WaypointListType = int32_t(rs->Field(QStringLiteral("Type")).toLong());
  ShowProgramWindow(QStringLiteral("gpswps"));
  // With its frame, as its close box closes it.
  CloseChildWindow(this);
}

}  // namespace bw::navobjects
