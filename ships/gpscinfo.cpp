/*
 * Collects the texts and the icon of a new information database and has the file made in the
 * program folder. The constructor builds the fields and then runs Form_Load, which sets the
 * standard picture and a blank icon path. A click on the picture goes through ClickableImage to
 * Image1_Click, which calls ChooseIconFile and keeps the result in icon_. Command1_Click checks
 * the name, puts blanks in empty fields, checks the lengths and only then creates the database.
 * ChooseIconFile works on the label it is given, so the dialog for a single information point uses
 * it too.
 */
#include "ships/gpscinfo.h"

#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "chartview/overlaypictures.h"
#include "geodesy/windowfields.h"
#include "platform/help/help.h"
#include "platform/paths/programfolder.h"
#include "platform/paths/winpath.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "ships/infoicons.h"
#include "store/database/databaseui.h"
#include "store/database/infodbfile.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/infodb_texts.h"

namespace bw {

namespace {

constexpr int kTwips = 15;

// Converts twips to pixels at 15 to the pixel, each number by itself and with the fraction
// dropped: the top of the fourth field, 100 + 420 * 3 = 1360, becomes 90.
QRect Twips(int x, int y, int w, int h) { return QRect(x / kTwips, y / kTwips, w / kTwips, h / kTwips); }

}  // namespace

void ClickableImage::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  // The handler is tested first because calling an empty std::function throws.
  if (e->button() == Qt::LeftButton && clicked) clicked();
}

QString ChooseIconFile(QLabel* image) {
  FileChoice c;
  c.mustExist = true;
  c.initialDir = paths::toLocalPath(shared().settings.IconDir);
  c.filter = QStringLiteral("Icons|*.ICO");
  c.defaultExt = QStringLiteral("ICO");
  QString chosen;
  try {
    // An exception from the chooser counts as a cancel: chosen stays empty and the callers then
    // keep the icon they had.
    chosen = databaseUi().chooseFile(c);
  } catch (...) {
  }
  if (chosen.isEmpty()) return chosen;
  // Only ever read as a picture; one that does not load leaves the old one shown.
  QImageReader reader(chosen);
  const QImage picture = reader.read();
  if (!picture.isNull() && image) image->setPixmap(QPixmap::fromImage(picture));
  return chosen;
}

gpscinfo::gpscinfo(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("gpscinfo"));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(5400 / kTwips, 2900 / kTwips);

  image_ = new ClickableImage(this);
  image_->setObjectName(QStringLiteral("Image1"));
  image_->setGeometry(Twips(120, 120, 960, 960));
  image_->setScaledContents(true);
  image_->setCursor(Qt::PointingHandCursor);
  image_->clicked = [this] { Image1_Click(); };

  static const char* const captions[] = {"Name", "Version", "Copyright", "Area"};
  // Holds the addresses of the members so that the loop can fill them by index. The captions,
  // fields and names must stay in the same order.
  QLineEdit** fields[] = {&naam_, &version_, &copyright_, &area_};
  static const char* const names[] = {"naam", "version", "copyright", "area"};
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
    label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    label->setGeometry(Twips(1200, 120 + 420 * i, 1080, 300));
    auto* field = new QLineEdit(this);
    field->setObjectName(QLatin1String(names[i]));
    field->setGeometry(Twips(2340, 100 + 420 * i, 2900, 330));
    *fields[i] = field;
  }
  area_->setText(QStringLiteral(" "));

  auto* create = new QPushButton(QStringLiteral("&Create"), this);
  create->setObjectName(QStringLiteral("Command1"));
  create->setGeometry(Twips(1200, 2000, 1215, 375));
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  cancel->setGeometry(Twips(2760, 2000, 1215, 375));
  connect(create, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });
  ui::SetWindowButtons(this, create, cancel);

  // Has to come after the widgets are made, since Form_Load uses image_.
  Form_Load();
}

void gpscinfo::Form_Load() {
  SetHelpContext(this, 1023);
  SetTexts_gpscinfo(this);
  image_->setPixmap(QPixmap::fromImage(OverlayPicture(OverlayPictureKind::Info)));
  // A single space stands for no chosen icon, the same blank that Command1_Click puts into empty
  // text fields.
  icon_ = QStringLiteral(" ");
}

void gpscinfo::Image1_Click() {
  const QString chosen = ChooseIconFile(image_);
  // The database is made in the program folder: an icon there or below it is kept relative.
  if (!chosen.isEmpty()) icon_ = infodb::StoredIconPath(chosen, paths::programFolder());
}

void gpscinfo::closeWindow() { CloseChildWindow(this); }

void gpscinfo::Command1_Click() {
  if (naam_->text().isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoDescriptionEntered, ui::Icon::Exclamation);
    naam_->setFocus();
    return;
  }
  // The name becomes a file name in the program folder and must stay there.
  if (infodb::NameLeavesFolder(naam_->text())) {
    ui::ShowMessage(infodbtexts::NameCannotHoldAPath(), ui::Icon::Exclamation);
    naam_->setFocus();
    return;
  }
  const QString path = QDir(paths::programFolder()).filePath(infodb::FileNameFor(naam_->text()));
  // The name is not in this list because an empty one was refused above. The blanks go into the
  // fields themselves, so they are still there when a length check below keeps the window open.
  for (QLineEdit* f : {version_, copyright_, area_})
    if (f->text().isEmpty()) f->setText(QStringLiteral(" "));
  infodb::Description d;
  d.name = naam_->text();
  d.version = version_->text();
  d.copyright = copyright_->text();
  d.area = area_->text();
  d.icon = icon_;
  // A text its column cannot hold is refused before any file is made; the window stays
  // open so that it can be shortened.
  if (const int tooLong = infodb::FirstTooLong(d); tooLong >= 0) {
    const int limit = infodb::kVersionTextLength;
    if (tooLong < 4) {
      QLineEdit* fields[] = {naam_, version_, copyright_, area_};
      ui::ShowMessage(infodbtexts::TextTooLong(int(fields[tooLong]->text().size()), limit), ui::Icon::Exclamation);
      fields[tooLong]->setFocus();
    } else {
      ui::ShowMessage(infodbtexts::IconPathTooLong(int(d.icon.size()), limit), ui::Icon::Exclamation);
    }
    return;
  }
  // A returned value means that creation failed and holds the error to show.
  if (const auto failure = infodb::CreateInfoDatabase(path, d)) ShowErrorMessage(*failure);
  closeWindow();
}

void gpscinfo::Command2_Click() { closeWindow(); }

}  // namespace bw
