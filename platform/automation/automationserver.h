#pragma once
// An automation server on the user's session bus: outside programs ask a class factory for
// an instance of the one class and call its members over D-Bus.
//
//   service     the class's name, e.g. "BRIMWAVE.chart"
//   /<root>     the factory: interface "<library>.ClassFactory", CreateInstance() -> o,
//               ReleaseInstance(o)
//   /<root>/<n> one object per created instance: its methods under their own names in
//               the class interface, its properties through org.freedesktop.DBus.Properties,
//               its events as signals of the event interface, sent only to the client that
//               created the instance
//
// An instance answers only the client that created it, and lives until that client
// releases it or leaves the bus. Every value a client
// sends is checked against the member's type (finite numbers in the range of their type)
// before the member sees it; a member refuses a value it cannot take by throwing Refused.
// Nothing here knows the program's windows.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

class QDBusServiceWatcher;

namespace bw::automation {

// Value types of the members and the D-Bus type that carries each: Boolean "b", Integer
// (16 bit) "n", Long (32 bit) "i", Single "d" (kept as a float), String "s".
enum class ValueType { Boolean, Integer, Long, Single, String };

// Brings a value a client sent to the member's type: bool, qint16, qint32, float or
// QString. Numbers of another numeric type are taken when they fit; a number that is not
// finite or does not fit, and a value of another kind, give false.
bool ToMemberValue(const QVariant& in, ValueType type, QVariant& out);

// A member's refusal of a value; the client's call fails with its message.
class Refused : public std::runtime_error {
 public:
  explicit Refused(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct MemberTable {
  struct Property {
    ValueType type;
    std::function<QVariant()> get;                   // empty: write-only
    std::function<void(const QVariant& value)> let;  // empty: read-only
  };
  struct Method {
    std::vector<std::pair<QString, ValueType>> parameters;
    std::function<void(const QVariantList& arguments)> call;
  };
  struct Event {
    std::vector<std::pair<QString, ValueType>> parameters;
  };
  std::map<QString, Property> properties;
  std::map<QString, Method> methods;
  std::map<QString, Event> events;
};

// One instance of the class, made by the factory the server is given.
class Instance {
 public:
  virtual ~Instance() = default;
  // The members, built once by the instance (handlers bound to it).
  virtual const MemberTable& members() = 0;
  // Set by the server: how the instance raises an event towards its client.
  void setRaiser(std::function<void(const QString& event, const QVariantList& arguments)> raiser) {
    raiser_ = std::move(raiser);
  }

 protected:
  // Raises an event; nothing when the instance is not served (yet).
  void raise(const QString& event, const QVariantList& arguments) {
    if (raiser_) raiser_(event, arguments);
  }

 private:
  std::function<void(const QString&, const QVariantList&)> raiser_;
};

struct ClassDescription {
  QString service;           // bus name, e.g. "BRIMWAVE.chart"
  QString rootPath;          // e.g. "/BRIMWAVE/chart"
  QString factoryInterface;  // e.g. "BRIMWAVE.ClassFactory"
  QString interface;         // e.g. "BRIMWAVE._chart"
  QString eventInterface;    // e.g. "BRIMWAVE.__chart"
};

class Server : public QDBusVirtualObject {
  Q_OBJECT
 public:
  using Factory = std::function<std::unique_ptr<Instance>()>;
  // Limits, so that a client cannot make the program hold instances without end. The
  // limit per client counts the instances of its user, whatever connections it opens.
  static constexpr int kMaxInstances = 64;
  static constexpr int kMaxInstancesPerUser = 16;

  Server(const QDBusConnection& bus, ClassDescription description, Factory factory, QObject* parent = nullptr);
  ~Server() override;

  // Registers the objects, then the bus name. False (with the reason) when the bus is
  // missing or the name is held by another program.
  bool start(QString* error = nullptr);
  void stop();
  bool serving() const { return registered_; }

  // While held, clients' calls wait (in order) and are answered once the hold ends; the
  // name can be on the bus before the program is ready for its members.
  void setHeld(bool held);
  bool held() const { return held_; }

  int instanceCount() const { return static_cast<int>(instances_.size()); }
  // The instances in the order they were made (for the program's own use and tests).
  std::vector<Instance*> instances() const;

  // QDBusVirtualObject
  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  struct Served {
    QString path;
    QString client;  // unique bus name of the creator
    uint user = 0;   // its Unix user
    // Shared, so that an instance released while one of its members runs (a member may
    // open a modal window) lives until that member returns.
    std::shared_ptr<Instance> instance;
  };
  void serve(const QDBusMessage& message);
  void handleFactory(const QDBusMessage& message);
  void handleInstance(const std::shared_ptr<Instance>& instance, const QDBusMessage& message);
  void release(const QString& path);
  void clientGone(const QString& client);
  Served* find(const QString& path);
  void reply(const QDBusMessage& message, const QVariantList& arguments = {});
  void fail(const QDBusMessage& message, const QString& name, const QString& text);

  QDBusConnection bus_;
  ClassDescription d_;
  Factory factory_;
  std::vector<Served> instances_;
  quint64 nextNumber_ = 1;
  QDBusServiceWatcher* watcher_;
  bool registered_ = false;
  bool held_ = false;
  std::vector<QDBusMessage> waiting_;  // calls that came while held
};

}  // namespace bw::automation
