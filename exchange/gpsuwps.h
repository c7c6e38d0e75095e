#pragma once
// `gpsuwps` ("Upload waypoints"): sends the waypoints of the chosen groups and types out of
// the NMEA output port as waypoint sentences (the layouts of section "GPWPL", set up in
// `gpswpl`), one sentence per waypoint with a pause after each, and closes when done.
// Modal; it speaks no protocol and waits for no answer. The pauses are a timer's, so the
// chart, the alarms and the NMEA input go on while it sends, and Cancel, the close box and
// Esc stop a running upload at once: nothing more goes out, the user is told how many
// waypoints went, and the window closes.
#include <QDialog>
#include <QList>
#include <QString>
#include <utility>

#include "texts/upload_texts.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace bw {

class gpsuwps : public QDialog {
  Q_OBJECT
 public:
  explicit gpsuwps(QWidget* parent = nullptr);
  ~gpsuwps() override;

  void Command1_Click();  // Setup
  void Command2_Click();  // Cancel
  void Command3_Click();  // OK: send

  int UploadChannel() const { return uploadChannel_; }
  const QString& UploadSql() const { return uploadSql_; }
  bool sending() const { return sending_; }

  // Idle: closes the window. Sending: stops the upload first and tells what went.
  void reject() override;

  // The timer that paces the sentences: started after each one with the pause that
  // follows it. Each timeout runs sendNext().
  QTimer* pacer() const { return pacer_; }
  // Writes the next sentence, or ends the upload when all went.
  void sendNext();

 private:
  void Form_Unload();
  void finishSending();
  // Ends the sending state: pacer stopped, queue dropped, pointer and buttons back, and the
  // port given back when this window opened it.
  void endSending();
  // Closes the output port when OK opened it for this upload.
  void releasePort();

  struct Outgoing {
    QString sentence;  // without its line end
    int pauseMs = 0;   // after it
    bool waypoint = true;
    QString name, numberedAs;  // a waypoint whose name went as its number, and that number
    bool sameAsAnother = false;  // ... for its name makes another waypoint's identifier
  };
  // The waypoints sent so far whose names went as numbers, with the numbers.
  QList<uploadtexts::SentAsNumber> numberedSoFar() const;

  QListWidget* List1;
  QListWidget* List2;
  QLabel* Label1;
  QLabel* Label2;
  QProgressBar* ProgressBar1;
  QPushButton* Command1;
  QPushButton* Command2;
  QPushButton* Command3;
  int uploadChannel_ = 0;
  QString uploadSql_;
  bool sending_ = false;
  bool unloaded_ = false;
  bool openedPort_ = false;  // OK opened the output port: it is the upload's to close
  QTimer* pacer_;
  QList<Outgoing> queue_;
  qsizetype next_ = 0;
  int rows_ = 0, withoutPosition_ = 0, beyondLimit_ = 0;  // of the selection being sent
  int sent_ = 0;                                        // waypoint sentences written
};

}  // namespace bw
