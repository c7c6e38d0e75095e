#pragma once
// A top-level window's caption, built whole from what it shows: the window's own caption,
// the child window maximised into it (as the multiple-document area names it, "Own - [Child]"),
// and the flash of an alarm, which alternates with a marked form ("*** … ***") while any
// alarm lasts. Nothing edits the text in place: the program sets the window's own caption
// through SetCaption, alarms only ask for or withdraw the flashing, and a caption written
// by anyone else (the area does so as children are maximised, restored and closed) is
// replaced by the built one. So no stale child name or mark outlives its cause.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace bw::ui {

// What a caption is made of.
struct CaptionParts {
  QString own;             // the window's own caption
  QString maximisedChild;  // the title of the child maximised into the window; empty for none
  bool marked = false;     // an alarm's flash in its marked phase
};

// The caption of those parts.
QString ComposeCaption(const CaptionParts& parts);

class WindowCaption : public QObject {
 public:
  static constexpr int kIntervalMs = 500;

  // The one caption of a top-level window, made on first use (its own caption is then the
  // window's title); it lives as long as the window. Null for no window.
  static WindowCaption* of(QWidget* window);

  void setOwn(const QString& caption);
  const QString& own() const { return own_; }

  // An alarm (any address that names it) asks for the flashing or withdraws; the caption
  // flashes while at least one alarm asks. The first request also asks the desktop to mark
  // the window. Repeating changes nothing.
  void setFlashing(const void* alarm, bool on);
  bool flashing() const { return timer_.isActive(); }

  // The parts as they stand now, and the caption they make.
  CaptionParts parts() const;
  QString caption() const { return ComposeCaption(parts()); }
  // Gives the window the caption its parts make.
  void refresh();

  // The marked form of a caption.
  static QString Marked(const QString& caption);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit WindowCaption(QWidget* window);
  void toggle();
  void refreshLater();
  void follow(QMdiSubWindow* child);

  QPointer<QWidget> window_;
  QList<QPointer<QMdiArea>> areas_;  // the window's child-window areas
  QTimer timer_;
  QSet<const void*> alarms_;
  QString own_;
  bool marked_ = false;
  bool writing_ = false;
  bool refreshQueued_ = false;
};

// Sets the window's own caption: through its WindowCaption when it has one, else as its title.
void SetCaption(QWidget* window, const QString& caption);

}  // namespace bw::ui
