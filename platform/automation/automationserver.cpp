/*
 * Offers objects of one described class to other programs over D-Bus. A call to the root path or
 * below it arrives in handleMessage, is posted to the server's own thread and reaches serve, which
 * passes it to the factory at the root or to one instance. The factory ties a new instance to the
 * bus name that asked for it; the instance goes when that client releases it or leaves the bus, or
 * when the server stops. While the server is held, calls wait in a list and are served on release.
 * Values pass ToMemberValue on the way in and toWire on the way out.
 */
#include "platform/automation/automationserver.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QMetaObject>
#include <cmath>
#include <exception>
#include <limits>

namespace bw::automation {

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// The standard D-Bus error names, handed to fail, so that client libraries can tell the kinds of
// failure apart without reading the text.
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString kUnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString kUnknownObject = QStringLiteral("org.freedesktop.DBus.Error.UnknownObject");
const QString kUnknownProperty = QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty");
const QString kPropertyReadOnly = QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly");
const QString kAccessDenied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
const QString kLimitsExceeded = QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded");
const QString kFailed = QStringLiteral("org.freedesktop.DBus.Error.Failed");

// The D-Bus type code shown in introspection and in error texts. D-Bus has no single-precision
// type, so a Single is announced as a double; Integer is the 16-bit "n" and Long the 32-bit "i".
QString signatureOf(ValueType t) {
  switch (t) {
    case ValueType::Boolean:
      return QStringLiteral("b");
    case ValueType::Integer:
      return QStringLiteral("n");
    case ValueType::Long:
      return QStringLiteral("i");
    case ValueType::Single:
      return QStringLiteral("d");
    case ValueType::String:
      return QStringLiteral("s");
  }
  return QStringLiteral("v");
}

// What goes back to the client: a float travels as a double.
QVariant toWire(const QVariant& v) {
  // Widening keeps the float's exact value, so a 0.1f reaches the client as about 0.100000001, not
  // as 0.1.
  if (v.typeId() == QMetaType::Float) return QVariant(static_cast<double>(v.toFloat()));
  return v;
}

// Goes by the stored type, not by whether the value could be converted: a bool, a double or a
// string of digits is no integer here.
bool isInteger(int typeId) {
  switch (typeId) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
      return true;
    default:
      return false;
  }
}

// Names end up inside double-quoted attributes, so a quote, an ampersand or an angle bracket in
// one would break the XML.
QString xmlEscape(const QString& s) { return s.toHtmlEscaped(); }

}  // namespace

// Converts a client's value to exactly the type the member declares, or returns false and leaves
// out untouched. Nothing is guessed: the number 1 is no Boolean and 3.0 is no Integer. Only width
// may change, within range: 40000 passes as a Long but fails as an Integer, which ends at 32767.
bool ToMemberValue(const QVariant& in, ValueType type, QVariant& out) {
  QVariant v = in;
  // The value of a property Set arrives wrapped in a D-Bus variant, a method argument usually
  // bare; unwrapping one layer lets both take the same path.
  if (v.userType() == qMetaTypeId<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
  const int id = v.typeId();
  switch (type) {
    case ValueType::Boolean:
      if (id != QMetaType::Bool) return false;
      out = QVariant(v.toBool());
      return true;
    case ValueType::String:
      if (id != QMetaType::QString) return false;
      out = QVariant(v.toString());
      return true;
    case ValueType::Integer:
    case ValueType::Long: {
      long long n = 0;
      if (isInteger(id)) {
        if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
          const qulonglong u = v.toULongLong();
          // Tested before the cast: 18446744073709551615 would otherwise turn into -1 and pass the
          // range checks below.
          if (u > static_cast<qulonglong>(std::numeric_limits<long long>::max())) return false;
          n = static_cast<long long>(u);
        } else {
          n = v.toLongLong();
        }
      } else {
        return false;
      }
      if (type == ValueType::Integer) {
        if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max()) return false;
        out = QVariant::fromValue(static_cast<qint16>(n));
      } else {
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()) return false;
        out = QVariant::fromValue(static_cast<qint32>(n));
      }
      return true;
    }
    case ValueType::Single: {
      double d = 0;
      if (id == QMetaType::Double || id == QMetaType::Float)
        d = v.toDouble();
      else if (isInteger(id))
        d = static_cast<double>(v.toLongLong());
      else
        return false;
      // NaN and infinity are refused, and so is a double beyond the float range of about 3.4e38,
      // such as 1e39, which no float can hold. Digits beyond float precision are simply rounded
      // away.
      if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
      out = QVariant(static_cast<float>(d));
      return true;
    }
  }
  return false;
}

Server::Server(const QDBusConnection& bus, ClassDescription description, Factory factory, QObject* parent)
    : QDBusVirtualObject(parent),
      bus_(bus),
      d_(std::move(description)),
      factory_(std::move(factory)),
      watcher_(new QDBusServiceWatcher(this)) {
  // The watcher starts with no names; CreateInstance adds each client's, and clientGone takes it
  // off again.
  watcher_->setConnection(bus_);
  watcher_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
  connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, &Server::clientGone);
}

Server::~Server() { stop(); }

// Returns false with the reason in error, which may be null. A repeated call keeps the path
// already registered and only asks for the name again.
bool Server::start(QString* error) {
  auto setError = [error](const QString& text) {
    if (error) *error = text;
    return false;
  };
  if (!bus_.isConnected()) return setError(QStringLiteral("No session bus: ") + bus_.lastError().message());
  if (!registered_) {
    // SubPath brings calls for everything below the root to this one object, so instances need no
    // registration of their own.
    if (!bus_.registerVirtualObject(d_.rootPath, this, QDBusConnection::SubPath))
      return setError(QStringLiteral("The path %1 is taken").arg(d_.rootPath));
    registered_ = true;
  }
  // The name is asked for last, so that a client activated by it finds the objects.
  if (!bus_.registerService(d_.service)) {
    // Read before stop, whose own bus calls could replace the last error.
    const QString reason = bus_.lastError().message();
    // Takes the path registration back, so a failed start leaves nothing served and can be tried
    // again.
    stop();
    return setError(QStringLiteral("The name %1 is not available: %2").arg(d_.service, reason));
  }
  return true;
}

void Server::setHeld(bool held) {
  held_ = held;
  if (held_) return;
  // Answered from the message loop in the order they came, like any other call.
  std::vector<QDBusMessage> waiting;
  // The list is emptied before the calls are posted, because serve may put them back: if the
  // server is held again before the loop reaches them, they wait once more.
  waiting.swap(waiting_);
  for (const QDBusMessage& m : waiting)
    QMetaObject::invokeMethod(
        this, [this, m] { serve(m); }, Qt::QueuedConnection);
}

// Can be called repeatedly: the waiting calls are answered each time, the rest is done only while
// registered. Calls already posted to the message loop find registered_ false in serve and get the
// same "has ended" error.
void Server::stop() {
  // A call still waiting gets an answer rather than the client's time-out.
  for (const QDBusMessage& m : waiting_)
    fail(m, kFailed, QStringLiteral("The program has ended"));
  waiting_.clear();
  if (!registered_) return;
  bus_.unregisterService(d_.service);
  bus_.unregisterObject(d_.rootPath, QDBusConnection::UnregisterTree);
  registered_ = false;
  instances_.clear();
}

// The pointers are borrowed: the server keeps ownership, and a release, a departing client or stop
// can end an instance, so they should not be kept across a return to the message loop.
std::vector<Instance*> Server::instances() const {
  std::vector<Instance*> list;
  for (const Served& s : instances_) list.push_back(s.instance.get());
  return list;
}

// The result points into instances_ and is good only until that entry is removed; null means no
// instance has the path.
Server::Served* Server::find(const QString& path) {
  for (Served& s : instances_)
    if (s.path == path) return &s;
  return nullptr;
}

// A client may mark a call as expecting no reply; a successful one is then not answered.
void Server::reply(const QDBusMessage& message, const QVariantList& arguments) {
  if (message.isReplyRequired()) bus_.send(message.createReply(arguments));
}

void Server::fail(const QDBusMessage& message, const QString& name, const QString& text) {
  bus_.send(message.createErrorReply(name, text));
}

bool Server::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  Q_UNUSED(connection);
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  // Served from the message loop of the user-interface thread, like any other command,
  // whichever thread the bus delivered the call on.
  QMetaObject::invokeMethod(
      this, [this, message] { serve(message); }, Qt::QueuedConnection);
  // True tells QtDBus that the call is taken, so it sends no error of its own; the answer follows
  // later from serve.
  return true;
}

// The order of the checks matters: a held call is stored before anything else is looked at, and
// the server's state is judged only when the call is really served, which may be long after it
// arrived.
void Server::serve(const QDBusMessage& message) {
  if (held_) {
    waiting_.push_back(message);
    return;
  }
  if (!registered_) return fail(message, kFailed, QStringLiteral("The program has ended"));
  if (message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable") &&
      message.member() == QLatin1String("Introspect")) {
    // The text is empty when no instance has the path; the root always yields at least the factory
    // interface.
    const QString body = introspect(message.path());
    if (body.isEmpty() && message.path() != d_.rootPath)
      return fail(message, kUnknownObject, QStringLiteral("No instance at %1").arg(message.path()));
    return reply(message,
                 {QStringLiteral("<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
                                 "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n") +
                  body +
                  QStringLiteral("  <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
                                 "    <method name=\"Introspect\"><arg name=\"xml_data\" type=\"s\" "
                                 "direction=\"out\"/></method>\n  </interface>\n</node>\n")});
  }
  if (message.path() == d_.rootPath) {
    handleFactory(message);
    return;
  }
  Served* served = find(message.path());
  if (!served) {
    fail(message, kUnknownObject, QStringLiteral("No instance at %1").arg(message.path()));
    return;
  }
  // An instance is its creator's: another client neither reads nor drives it.
  if (served->client != message.service()) {
    fail(message, kAccessDenied, QStringLiteral("The instance belongs to another client"));
    return;
  }
  handleInstance(served->instance, message);
}

void Server::handleFactory(const QDBusMessage& message) {
  const QString member = message.member();
  // D-Bus lets a caller leave the interface out, so an empty one is accepted here and the member
  // name alone decides.
  if (message.interface() != d_.factoryInterface && !message.interface().isEmpty()) {
    fail(message, kUnknownMethod, QStringLiteral("No interface %1 here").arg(message.interface()));
    return;
  }
  // CreateInstance with arguments does not match and ends as an unknown method at the bottom,
  // where the error names the signature that was sent.
  if (member == QLatin1String("CreateInstance") && message.arguments().isEmpty()) {
    const QString client = message.service();
    // Counted per user: a client opening one connection after another gets no more.
    QDBusConnectionInterface* daemon = bus_.interface();
    // The user id is asked of the bus daemon, which knows who owns the connection. Without an
    // answer the instances cannot be counted per user, so the call is refused.
    const QDBusReply<uint> uid = daemon ? daemon->serviceUid(client) : QDBusReply<uint>(QDBusError());
    if (!daemon || !uid.isValid()) {
      fail(message, kAccessDenied, QStringLiteral("The client's user is not known"));
      return;
    }
    const uint user = uid.value();
    int own = 0;
    for (const Served& s : instances_) own += s.user == user ? 1 : 0;
    // Both limits are tested before the factory runs, so a refused call builds nothing.
    if (instanceCount() >= kMaxInstances || own >= kMaxInstancesPerUser) {
      fail(message, kLimitsExceeded, QStringLiteral("Too many instances"));
      return;
    }
    std::shared_ptr<Instance> instance;
    try {
      // The factory can fail in two ways, by throwing or by returning null, and each becomes an
      // error reply.
      instance = factory_();
    } catch (const std::exception& e) {
      fail(message, kFailed, QString::fromLocal8Bit(e.what()));
      return;
    }
    if (!instance) {
      fail(message, kFailed, QStringLiteral("The instance could not be made"));
      return;
    }
    // The counter moves on with each instance and is not set back on release, so an old path does
    // not come to mean a newer instance: after /1 is released the next is still /2.
    const QString path = d_.rootPath + QLatin1Char('/') + QString::number(nextNumber_++);
    const QString eventInterface = d_.eventInterface;
    // The raiser holds its own copies of path and client, so it does not depend on the entry in
    // instances_. Its signals are addressed to the creator alone, not broadcast, and floats among
    // the arguments are widened as in replies.
    instance->setRaiser([this, path, client, eventInterface](const QString& event, const QVariantList& arguments) {
      QDBusMessage signal = QDBusMessage::createTargetedSignal(client, path, eventInterface, event);
      QVariantList wire;
      for (const QVariant& a : arguments) wire << toWire(a);
      signal.setArguments(wire);
      bus_.send(signal);
    });
    instances_.push_back(Served{path, client, user, std::move(instance)});
    if (!client.isEmpty()) watcher_->addWatchedService(client);
    reply(message, {QVariant::fromValue(QDBusObjectPath(path))});
    return;
  }
  // The signature test guarantees one argument that is an object path, so reading argument 0 needs
  // no further check.
  if (member == QLatin1String("ReleaseInstance") && message.signature() == QLatin1String("o")) {
    const QString path = message.arguments().at(0).value<QDBusObjectPath>().path();
    const Served* served = find(path);
    if (!served) {
      fail(message, kUnknownObject, QStringLiteral("No instance at %1").arg(path));
      return;
    }
    if (served->client != message.service()) {
      fail(message, kAccessDenied, QStringLiteral("The instance belongs to another client"));
      return;
    }
    // Erases the entry that served points to; served must not be used after this.
    release(path);
    reply(message);
    return;
  }
  fail(message, kUnknownMethod, QStringLiteral("No method %1 with signature \"%2\"").arg(member, message.signature()));
}

// The parameter refers to the pointer inside instances_. A member that runs a message loop can let
// its own instance be released meanwhile, which destroys that pointer; the local copy keeps the
// instance and its member table alive until the reply.
void Server::handleInstance(const std::shared_ptr<Instance>& keep, const QDBusMessage& message) {
  const std::shared_ptr<Instance> instance = keep;  // lives while its member runs
  const MemberTable& table = instance->members();
  const QString member = message.member();
  const QVariantList args = message.arguments();
  try {
    if (message.interface() == kProperties) {
      // Looks a property up for Get and Set. Another interface name gives null just as an unknown
      // name does, so both are reported as an unknown property.
      auto propertyOf = [&](const QString& interface, const QString& name) -> const MemberTable::Property* {
        if (interface != d_.interface && !interface.isEmpty()) return nullptr;
        const auto it = table.properties.find(name);
        return it == table.properties.end() ? nullptr : &it->second;
      };
      if (member == QLatin1String("Get") && message.signature() == QLatin1String("ss")) {
        const auto* p = propertyOf(args.at(0).toString(), args.at(1).toString());
        if (!p) return fail(message, kUnknownProperty, QStringLiteral("No property %1").arg(args.at(1).toString()));
        // An empty get marks a write-only property, an empty let further down a read-only one.
        if (!p->get) return fail(message, kAccessDenied, QStringLiteral("%1 is write-only").arg(args.at(1).toString()));
        return reply(message, {QVariant::fromValue(QDBusVariant(toWire(p->get())))});
      }
      if (member == QLatin1String("Set") && message.signature() == QLatin1String("ssv")) {
        const QString name = args.at(1).toString();
        const auto* p = propertyOf(args.at(0).toString(), name);
        if (!p) return fail(message, kUnknownProperty, QStringLiteral("No property %1").arg(name));
        if (!p->let) return fail(message, kPropertyReadOnly, QStringLiteral("%1 is read-only").arg(name));
        QVariant value;
        if (!ToMemberValue(args.at(2), p->type, value))
          return fail(message, kInvalidArgs,
                      QStringLiteral("%1 takes a value of type \"%2\" in its range").arg(name, signatureOf(p->type)));
        // The setter receives a value already of the declared type and in range; anything else was
        // turned away above.
        p->let(value);
        return reply(message);
      }
      if (member == QLatin1String("GetAll") && message.signature() == QLatin1String("s")) {
        // Write-only properties are left out, and an interface other than the class's own gives an
        // empty map rather than an error. If one getter throws, the whole call fails.
        QVariantMap all;
        if (args.at(0).toString() == d_.interface || args.at(0).toString().isEmpty())
          for (const auto& [name, p] : table.properties)
            if (p.get) all.insert(name, toWire(p.get()));
        return reply(message, {all});
      }
      return fail(message, kUnknownMethod, QStringLiteral("No method %1").arg(member));
    }
    if (!message.interface().isEmpty() && message.interface() != d_.interface)
      return fail(message, kUnknownMethod, QStringLiteral("No interface %1 here").arg(message.interface()));
    const auto it = table.methods.find(member);
    if (it == table.methods.end()) return fail(message, kUnknownMethod, QStringLiteral("No method %1").arg(member));
    const MemberTable::Method& m = it->second;
    // The count must match exactly, as there are no optional arguments; it also keeps args.at
    // within bounds in the loop below.
    if (args.size() != static_cast<int>(m.parameters.size()))
      return fail(message, kInvalidArgs, QStringLiteral("%1 takes %2 arguments").arg(member).arg(m.parameters.size()));
    // All arguments are converted before the call, so a bad last argument cannot leave a member
    // half done.
    QVariantList checked;
    for (size_t i = 0; i < m.parameters.size(); ++i) {
      QVariant value;
      if (!ToMemberValue(args.at(static_cast<int>(i)), m.parameters[i].second, value))
        return fail(message, kInvalidArgs,
                    QStringLiteral("%1 of %2 takes a value of type \"%3\" in its range")
                        .arg(m.parameters[i].first, member, signatureOf(m.parameters[i].second)));
      checked << value;
    }
    // A method hands nothing back, so the reply is empty; it is sent only once the member has
    // ended and tells the client that it succeeded.
    m.call(checked);
    reply(message);
  } catch (const Refused& e) {
    // With Refused a member rejects what it was given, which the client sees as invalid arguments
    // instead of a general failure.
    fail(message, kInvalidArgs, QString::fromLocal8Bit(e.what()));
  } catch (const std::exception& e) {
    // A failing step ends the member; the client gets the failure of its call.
    fail(message, kFailed, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    // Nothing may escape from here, since serve runs from Qt's message loop, which does not
    // support exceptions passing through it.
    fail(message, kFailed, QStringLiteral("The member failed"));
  }
}

void Server::release(const QString& path) {
  for (auto it = instances_.begin(); it != instances_.end(); ++it) {
    if (it->path == path) {
      // The instance may outlive its entry, as handleInstance holds a copy while a member runs;
      // without its raiser it sends the former client no more signals.
      it->instance->setRaiser({});
      instances_.erase(it);
      return;
    }
  }
}

void Server::clientGone(const QString& client) {
  // The paths are gathered first because release erases from instances_, which would upset a loop
  // still running over it.
  std::vector<QString> paths;
  for (const Served& s : instances_)
    if (s.client == client) paths.push_back(s.path);
  for (const QString& p : paths) release(p);
  watcher_->removeWatchedService(client);
}

// Builds only the inner part of the XML; serve adds the document type, the outer node and the
// Introspectable interface.
QString Server::introspect(const QString& path) const {
  // Method arguments are marked "in"; those of a signal carry no direction, since they can only go
  // out.
  auto args = [](const std::vector<std::pair<QString, ValueType>>& params, bool in) {
    QString xml;
    for (const auto& [name, type] : params)
      xml += QStringLiteral("      <arg name=\"%1\" type=\"%2\"%3/>\n")
                 .arg(xmlEscape(name), signatureOf(type), in ? QStringLiteral(" direction=\"in\"") : QString());
    return xml;
  };
  if (path == d_.rootPath) {
    QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(d_.factoryInterface);
    xml += QStringLiteral(
        "    <method name=\"CreateInstance\">\n      <arg name=\"instance\" type=\"o\" direction=\"out\"/>\n"
        "    </method>\n    <method name=\"ReleaseInstance\">\n"
        "      <arg name=\"instance\" type=\"o\" direction=\"in\"/>\n    </method>\n  </interface>\n");
    // Child nodes are named relative to the root: with root /A/B the path /A/B/3 is listed as "3".
    // The added 1 skips the slash.
    for (const Served& s : instances_)
      xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(s.path.mid(d_.rootPath.size() + 1));
    return xml;
  }
  const Served* served = nullptr;
  for (const Served& s : instances_)
    if (s.path == path) served = &s;
  if (!served) return {};
  const MemberTable& table = served->instance->members();
  QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(d_.interface);
  for (const auto& [name, m] : table.methods)
    xml += QStringLiteral("    <method name=\"%1\">\n%2    </method>\n").arg(xmlEscape(name), args(m.parameters, true));
  for (const auto& [name, p] : table.properties) {
    // The access follows from which functions are present: get and let give "readwrite", get alone
    // "read", let alone "write".
    const QString access = p.get && p.let ? QStringLiteral("readwrite")
                           : p.get        ? QStringLiteral("read")
                                          : QStringLiteral("write");
    xml += QStringLiteral("    <property name=\"%1\" type=\"%2\" access=\"%3\"/>\n")
               .arg(xmlEscape(name), signatureOf(p.type), access);
  }
  xml += QStringLiteral("  </interface>\n  <interface name=\"%1\">\n").arg(d_.eventInterface);
  for (const auto& [name, e] : table.events)
    xml +=
        QStringLiteral("    <signal name=\"%1\">\n%2    </signal>\n").arg(xmlEscape(name), args(e.parameters, false));
  xml += QStringLiteral("  </interface>\n");
  // Described for instances only; at the root, handleFactory turns the Properties interface away.
  xml += QStringLiteral(
      "  <interface name=\"org.freedesktop.DBus.Properties\">\n"
      "    <method name=\"Get\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
      "<arg name=\"property_name\" type=\"s\" direction=\"in\"/><arg name=\"value\" type=\"v\" direction=\"out\"/>"
      "</method>\n"
      "    <method name=\"Set\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
      "<arg name=\"property_name\" type=\"s\" direction=\"in\"/><arg name=\"value\" type=\"v\" direction=\"in\"/>"
      "</method>\n"
      "    <method name=\"GetAll\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
      "<arg name=\"values\" type=\"a{sv}\" direction=\"out\"/></method>\n"
      "  </interface>\n");
  return xml;
}

}  // namespace bw::automation
