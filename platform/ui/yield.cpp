#include "platform/ui/yield.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVarLengthArray>

namespace bw::ui {

namespace {

// Swallows the deferred deletion of the objects being held and asks for it again when
// their last hold ends.
class DeletionHold final : public QObject {
 public:
  static DeletionHold& instance() {
    // Never destroyed: it may outlive the application object.
    static auto* hold = new DeletionHold;
    return *hold;
  }

  void hold(QObject* o) {
    if (depth_[o]++ == 0) o->installEventFilter(this);
  }

  void release(QObject* o, bool alive) {
    const auto it = depth_.find(o);
    if (it == depth_.end() || --*it > 0) return;
    depth_.erase(it);
    const bool waited = waiting_.remove(o);
    if (!alive) return;
    o->removeEventFilter(this);
    // Due again from here: it runs once the owner's code has returned to a loop below.
    if (waited) QCoreApplication::postEvent(o, new QDeferredDeleteEvent());
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::DeferredDelete || !depth_.contains(watched)) return false;
    waiting_.insert(watched);
    return true;
  }

 private:
  QHash<QObject*, int> depth_;
  QSet<QObject*> waiting_;
};

int g_vesselWork = 0;

}  // namespace

VesselWork::VesselWork() { ++g_vesselWork; }
VesselWork::~VesselWork() { --g_vesselWork; }
bool VesselWork::running() { return g_vesselWork > 0; }

void YieldFor(QObject* owner, QEventLoop::ProcessEventsFlags flags, int maxTimeMs) {
  if (VesselWork::running()) return;
  struct Held {
    QObject* key;
    QPointer<QObject> alive;
  };
  QVarLengthArray<Held, 8> chain;
  for (QObject* o = owner; o; o = o->parent()) chain.append(Held{o, o});
  auto& hold = DeletionHold::instance();
  for (const Held& h : chain) hold.hold(h.key);
  if (maxTimeMs > 0) {
    QCoreApplication::processEvents(flags, maxTimeMs);
  } else {
    QCoreApplication::processEvents(flags);
  }
  for (const Held& h : chain) hold.release(h.key, !h.alive.isNull());
}

}  // namespace bw::ui
