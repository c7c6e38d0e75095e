/*
 * Lets the user walk through the folders of the mounted volumes and pick one. Two paths are kept
 * apart: current_ is the folder whose parents and subfolders are listed, chosen_ is the one
 * "Select" will return. A single click or a keyboard move changes only chosen_; a double-click or
 * another drive goes through showFolder, after which the caller sets chosen_ to the new current_.
 * cancelled_ stays true until ButtonSelect_Click.
 */
#include "catalogue/formdirectory.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/paths/winpath.h"
#include "platform/ui/listchoice.h"
#include "platform/ui/windowkeys.h"
#include "store/files.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

// Holds the item's full path, because its visible text is only an indented name.
constexpr int kPathRole = Qt::UserRole;

QString WithSlash(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

bool Readable(const QString& folder) {
  const QFileInfo info(folder);
  return info.isDir() && info.isReadable();
}

// The folder itself when it exists, else its nearest existing parent; empty when no part
// of it exists.
QString NearestExisting(QString folder) {
  // Each round shortens the path by one name, so the loop ends. If "/a/b/c" is missing, "/a/b" is
  // tried, then "/a"; a bare name without a separator ends up empty.
  while (!folder.isEmpty()) {
    const QString found = paths::resolveExisting(folder, QDir::currentPath());
    if (!found.isEmpty() && QFileInfo(found).isDir()) return found;
    // One step up: drop a final separator, then the last name.
    while (!folder.isEmpty() && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
      folder.chop(1);
    if (folder.isEmpty()) return QStringLiteral("/");
    folder = GetDirectoryPart(folder);
  }
  return QString();
}

}  // namespace

FormDirectory::FormDirectory(QWidget* parent)
    : QDialog(parent), Drive_(new QComboBox(this)), Dir_(new QListWidget(this)), ButtonSelect_(new QPushButton(this)) {
  setObjectName(QStringLiteral("FormDirectory"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Drive_->setObjectName(QStringLiteral("Drive"));
  Dir_->setObjectName(QStringLiteral("Dir"));
  ButtonSelect_->setObjectName(QStringLiteral("ButtonSelect"));
  ButtonSelect_->setText(QStringLiteral("Select"));
  auto* box = new QVBoxLayout(this);
  box->addWidget(Drive_);
  box->addWidget(Dir_, 1);
  box->addWidget(ButtonSelect_, 0, Qt::AlignRight);
  resize(320, 360);

  QStringList roots{QStringLiteral("/")};
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid() && v.isReady()) roots << v.rootPath();
  // Keeps the first of equal entries, so "/" stays at index 0. The sort below skips that entry
  // too, since selectDriveOf falls back on index 0.
  roots.removeDuplicates();
  std::sort(roots.begin() + 1, roots.end());
  for (const QString& r : roots) Drive_->addItem(r, r);

  // Load.
  SetTexts_FormDirectory(this);
  cancelled_ = true;
  showFolder(QDir::currentPath());
  selectDriveOf(current_);
  chosen_ = current_;

  // activated fires only for a choice by the user, so selectDriveOf can set the index without
  // starting Drive_Change.
  connect(Drive_, qOverload<int>(&QComboBox::activated), this, [this] { Drive_Change(); });
  // A folder chosen by the keyboard as by a click.
  connect(Dir_, &QListWidget::itemClicked, this, &FormDirectory::Dir_Click);
  ui::OnChoiceChanged(Dir_, this, [this](int row) { Dir_Click(Dir_->item(row)); });
  connect(Dir_, &QListWidget::itemDoubleClicked, this, &FormDirectory::Dir_DblClick);
  connect(ButtonSelect_, &QPushButton::clicked, this, &FormDirectory::ButtonSelect_Click);
  ui::SetWindowButtons(this, nullptr, nullptr);
}

// Changes current_ and the list but not chosen_; callers set chosen_ afterwards.
void FormDirectory::showFolder(const QString& folder) {
  current_ = QDir::cleanPath(folder);
  Dir_->clear();
  // The parents from the root down, then the folder's own subfolders.
  QStringList chain;
  // For "/home/ann" the chain is "/", "/home", "/home/ann", indented by 0, 2 and 4 blanks; its
  // subfolders follow with 6. cdUp fails at the root and ends the loop.
  for (QDir d(current_);;) {
    chain.prepend(d.absolutePath());
    if (!d.cdUp()) break;
  }
  int depth = 0;
  for (const QString& p : chain) {
    const QString name = p == QLatin1String("/") ? p : QFileInfo(p).fileName();
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, Dir_);
    item->setData(kPathRole, p);
    ++depth;
  }
  // Must come before the subfolders are added: the last row is still the folder itself.
  Dir_->setCurrentRow(Dir_->count() - 1);
  QStringList subs = QDir(current_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& s : subs) {
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + s, Dir_);
    item->setData(kPathRole, QDir(current_).filePath(s));
  }
}

void FormDirectory::selectDriveOf(const QString& folder) {
  const QString root = QStorageInfo(folder).rootPath();
  const int i = Drive_->findData(root);
  Drive_->setCurrentIndex(i >= 0 ? i : 0);
}

void FormDirectory::InitDir(const QString& aInitDir) {
  // Only the part up to the last separator counts: "/charts/north" starts in "/charts",
  // "/charts/north/" in north.
  QString folder = NearestExisting(GetDirectoryPart(aInitDir));
  // Nothing of the path exists here (or it names no folder): the user's home folder.
  if (folder.isEmpty() || !Readable(folder)) folder = QDir::homePath();
  showFolder(folder);
  selectDriveOf(current_);
  chosen_ = current_;
}

void FormDirectory::Drive_Change() {
  const QString root = Drive_->currentData().toString();
  if (!Readable(root)) {
    // The list stays where it was; the drive list keeps the drive just chosen.
    ShowErrorMessage(71, QStringLiteral("Disk not ready"));
    return;
  }
  showFolder(root);
  chosen_ = current_;
}

void FormDirectory::Dir_Click(QListWidgetItem* item) {
  // A null item, as for row -1 when nothing is current, leaves the choice alone.
  if (item) chosen_ = item->data(kPathRole).toString();
}

void FormDirectory::Dir_DblClick(QListWidgetItem* item) {
  if (!item) return;
  const QString folder = item->data(kPathRole).toString();
  if (!Readable(folder)) {
    ShowErrorMessage(70, QStringLiteral("Permission denied"));
    return;
  }
  showFolder(folder);
  chosen_ = current_;
}

void FormDirectory::ButtonSelect_Click() {
  // The returned path ends in one slash, and the root "/" is not doubled.
  chosen_ = WithSlash(chosen_);
  cancelled_ = false;
  accept();
}

}  // namespace bw
