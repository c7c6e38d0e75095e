/*
 * A modal dialog that stores the scratch track in the database under a typed name, appends stored
 * tracks to the scratch track, or deletes stored tracks. Three hidden radio buttons hold the mode:
 * applyMode derives the captions, the help topic and the visible list from them, and
 * Command1_Click picks the operation by them. Both lists hold the same names; the single-choice
 * one fills the name field for saving, the other supplies the names to load or delete. The work
 * runs in the event handler itself, bracketed by setBusy, and a finished operation accepts the
 * dialog.
 */
#include "navobjects/gpstrack.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "chartview/trackfile.h"
#include "navobjects/tablelist.h"
#include "navobjects/trackstore.h"
#include "platform/jet/database.h"
#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw::navobjects {

namespace {
// The sizes are in twips, 15 to a pixel at 96 dpi: 4215 by 3960 becomes 281 by 264 pixels.
constexpr int kTwip = 15;
}

gpstrack::gpstrack(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpstrack"));
  setFixedSize(4215 / kTwip, 3960 / kTwip);
  track_ = new QLineEdit(this);
  track_->setObjectName(QStringLiteral("Track"));
  track_->setGeometry(8, 8, 265, 22);
  track_->setMaxLength(255);  // the width of Tracks.description
  list1_ = new QListWidget(this);
  list1_->setObjectName(QStringLiteral("List1"));
  ui::MakeSingleChoice(list1_);
  list1_->setGeometry(8, 36, 265, 180);
  list2_ = new QListWidget(this);
  list2_->setObjectName(QStringLiteral("List2"));
  list2_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list2_->setGeometry(8, 36, 130, 90);
  list2_->hide();
  savetrack_ = new QRadioButton(this);
  savetrack_->setObjectName(QStringLiteral("savetrack"));
  loadtrack_ = new QRadioButton(this);
  loadtrack_->setObjectName(QStringLiteral("loadtrack"));
  deletetrack_ = new QRadioButton(this);
  deletetrack_->setObjectName(QStringLiteral("deletetrack"));
  // The options are never shown and only store the mode. As they share one parent, Qt keeps them
  // exclusive: checking one unchecks the other two.
  for (QRadioButton* option : {savetrack_, loadtrack_, deletetrack_}) option->hide();
  command1_ = new QPushButton(this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setGeometry(40, 226, 90, 26);
  command2_ = new QPushButton(this);
  command2_->setObjectName(QStringLiteral("Command2"));
  command2_->setGeometry(150, 226, 90, 26);
  connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(command2_, &QPushButton::clicked, this, &QDialog::reject);
  // A track chosen by the keyboard as by a click.
  connect(list1_, &QListWidget::itemClicked, this, [this] { List1_Click(); });
  ui::OnChoiceChanged(list1_, this, [this](int) { List1_Click(); });
  connect(list1_, &QListWidget::itemDoubleClicked, this, [this] {
    // The name goes into the field first, because saving reads the field and not the list.
    List1_Click();
    Command1_Click();
  });

  SetTexts_gpstrack(this);
  ui::SetWindowButtons(this, command1_, command2_);
  // Without an open database the window still appears, with both lists empty.
  if (const auto& db = shared().db.MainDb) {
    try {
      const QStringList tracks = TrackDescriptions(*db);
      list1_->addItems(tracks);
      list2_->addItems(tracks);
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  // A starting mode gives the window its captions and its visible list even before the opener
  // calls setMode.
  setMode(QStringLiteral("savetrack"));
}

// Saving is checked first, so an unknown option ends there; checking one of the others then clears
// it.
void gpstrack::setMode(const QString& option) {
  savetrack_->setChecked(true);
  if (option == QLatin1String("loadtrack")) loadtrack_->setChecked(true);
  if (option == QLatin1String("deletetrack")) deletetrack_->setChecked(true);
  applyMode();
}

// Each call first goes back to the common state and then applies what the mode changes, so modes
// may follow each other in any order.
void gpstrack::applyMode() {
  const auto& t = shared().texts;
  command1_->setText(t.WordOk);
  track_->setEnabled(true);
  list1_->show();
  list2_->hide();
  if (loadtrack_->isChecked()) {
    SetWindowHelp(this, 1064);
    track_->setEnabled(false);
  } else if (savetrack_->isChecked()) {
    SetWindowHelp(this, 1066);
    command1_->setText(t.WordSave);
  } else {
    SetWindowHelp(this, 1014);
    command1_->setText(t.WordDelete);
  }
  // Loading and deleting accept several tracks, so the multi-choice list takes the place and size
  // of the single-choice one.
  if (!savetrack_->isChecked()) {
    list2_->setGeometry(list1_->geometry());
    list2_->show();
    list1_->hide();
  }
}

void gpstrack::List1_Click() {
  // A row without an item gives null, and the text already typed stays.
  if (QListWidgetItem* item = list1_->item(ui::ChosenRow(list1_))) track_->setText(item->text());
}

void gpstrack::Command1_Click() {
  // The disabled button does not stop a double click in the list, which calls this directly; the
  // flag does.
  if (busy_) return;
  if (savetrack_->isChecked())
    saveTrack();
  else if (loadtrack_->isChecked())
    loadTracks();
  else
    deleteTracks();
}

void gpstrack::setBusy(bool busy) {
  // Qt stacks override cursors. Ignoring a repeated call keeps one restore for each set, so no
  // wait cursor is left behind.
  if (busy == busy_) return;
  busy_ = busy;
  command1_->setEnabled(!busy);
  command2_->setEnabled(!busy);
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void gpstrack::showTrack(const QString& text) {
  track_->setText(text);
  // The loops that call this do not return to the event loop, so a mere update would show nothing
  // until they end.
  track_->repaint();
}

QStringList gpstrack::selectedTracks() const {
  QStringList out;
  for (int row : ui::ChosenRows(list2_)) out << list2_->item(row)->text();
  return out;
}

void gpstrack::saveTrack() {
  const auto& t = shared().texts;
  const QString description = track_->text().trimmed();
  if (description.isEmpty()) {
    ui::ShowMessage(t.MsgNoTrackfileSelected, ui::Icon::Information);
    return;
  }
  const auto& db = shared().db.MainDb;
  if (!db) return;
  try {
    // Looked up before anything is written: a taken name leaves the window open with the focus in
    // the field for another one.
    if (FindTrack(*db, description)) {
      ui::ShowMessage(t.MsgTrackAlreadyExist, ui::Icon::Information);
      track_->setFocus();
      return;
    }
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return;
  }
  setBusy(true);
  try {
    // The records counted now; the track timer may append more after this command.
    SaveTrack(*db, description, ScratchTrackRecords());
  } catch (const jet::Error& e) {
    // Nothing was stored and the scratch track is untouched: the user may try again,
    // knowing why it failed (a full disk wants room made first).
    setBusy(false);
    ui::ShowMessage(ErrorSavingTrackText() + QLatin1Char('\n') + ErrorMessageText(e.number, e.description));
    return;
  }
  setBusy(false);
  accept();
}

// Appends the chosen tracks in list order. A failure ends the loop and leaves the window open, but
// tracks appended before it stay in the scratch track. With nothing chosen the window just closes.
void gpstrack::loadTracks() {
  const auto& db = shared().db.MainDb;
  if (!db) return;
  auto& c = shared().chart;
  setBusy(true);
  // Whatever was appended, also when the loading stops half way, ends with the pen lifted:
  // the positions recorded next never join a loaded track.
  const int32_t countBefore = c.TrackPointCount;
  const auto stop = [&c, countBefore] {
    // With 100 points before and 150 when a later track fails, the pen is lifted; with 100 still,
    // nothing was added and nothing needs closing.
    if (c.TrackPointCount > countBefore) LiftScratchTrackPen();
    c.RequestRedraw = true;
  };
  for (const QString& text : selectedTracks()) {
    showTrack(text);
    try {
      const auto track = FindTrack(*db, text);
      if (!track) {
        setBusy(false);
        stop();
        ui::ShowMessage(shared().texts.MsgTrackfileDoesNotExist, ui::Icon::Information);
        return;
      }
      if (!AppendToScratchTrack(LoadTrackData(*db, *track))) {
        setBusy(false);
        // The error number is read before stop(), whose pen lift uses the scratch track again and
        // could replace it. Without a track file there is none to read, so 52 is reported.
        const int error = c.TrackFile ? c.TrackFile->lastErrorNumber() : 52;
        stop();
        ShowErrorMessage(error);
        return;
      }
    } catch (const jet::Error& e) {
      setBusy(false);
      stop();
      ShowErrorMessage(e);
      return;
    }
  }
  // After a complete load the pen is lifted here and not through stop(), because here a failure to
  // do so must be reported.
  if (c.TrackPointCount > countBefore && !LiftScratchTrackPen()) {
    setBusy(false);
    c.RequestRedraw = true;
    ShowErrorMessage(c.TrackFile ? c.TrackFile->lastErrorNumber() : 52);
    return;
  }
  c.RequestRedraw = true;
  setBusy(false);
  accept();
}

void gpstrack::deleteTracks() {
  const auto& t = shared().texts;
  const QStringList chosen = selectedTracks();
  if (chosen.isEmpty()) {
    ui::ShowMessage(t.MsgNoRecordSelected, ui::Icon::Information);
    return;
  }
  // One track is named in the question; several get the general wording.
  const QString question = chosen.size() == 1 ? t.MsgAreYouSureYouWant + chosen.first() : t.MsgAreYouSureYouWant2;
  if (ui::ShowMessage(question, ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) return;
  const auto& db = shared().db.MainDb;
  if (!db) return;
  setBusy(true);
  for (const QString& text : chosen) {
    showTrack(text);
    try {
      const auto track = FindTrack(*db, text);
      // A track gone since the lists were filled is raised as an error, so the handler below
      // reports it like a failed delete and the loop goes on with the next name.
      if (!track) throw jet::Error(jet::err::NoCurrentRecord, QStringLiteral("No current record."));
      DeleteTrack(*db, *track);
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  setBusy(false);
  accept();
}

}  // namespace bw::navobjects
