#pragma once
// A recording stand-in for what the Magellan line reader reaches in the program, and a
// reader of the GPX files that GPSBabel made from the same receiver data.
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>
#include <vector>

#include "exchange/magellan.h"

namespace bw::test {

struct RecordingTarget : magellan::MagellanTarget {
  std::vector<magellan::Identity> identities;
  QStringList receiverCaptions, recordCaptions;
  Progress bar;  // minimum 0, maximum 10, value 0, as the download window sets it
  bool window = true;
  int completions = 0, yields = 0, newTrackClears = 0;
  struct Stored {
    magellan::Position position;
    QString ident, comment;
  };
  std::vector<Stored> waypoints;
  std::vector<magellan::TrackRecord> track;
  // Routes by description, each with the idents of its points; as the storing routine does,
  // a name becomes a point only when a stored waypoint carries it, and a route received
  // again from its first sentence gets its points afresh.
  std::vector<std::pair<QString, QStringList>> routes;
  int current = -1;

  void setIdentity(const magellan::Identity& id) override { identities.push_back(id); }
  bool hasWindow() const override { return window; }
  Progress progress() const override { return bar; }
  void setProgress(const Progress& p) override { bar = p; }
  void setReceiverCaption(const QString& c) override { receiverCaptions << c; }
  void setRecordCaption(const QString& c) override { recordCaptions << c; }
  void transferComplete() override { ++completions; }
  void storeWaypoint(const magellan::Position& p, const QString&, QString& ident, QString& comment) override {
    waypoints.push_back({p, ident, comment});
  }
  // The sentence numbers of each route sentence, and the sentences that ended.
  std::vector<std::pair<int, int>> sentences;
  int sentenceEnds = 0, listEnds = 0;
  void beginRoute(const QString& description, int number, int total) override {
    sentences.emplace_back(number, total);
    for (size_t i = 0; i < routes.size(); ++i)
      if (routes[i].first == description) {
        current = int(i);
        if (number == 1) routes[i].second.clear();
        return;
      }
    routes.push_back({description, {}});
    current = int(routes.size()) - 1;
  }
  void storeRoutePoint(QString& ident) override {
    for (const Stored& w : waypoints)
      if (w.ident == ident) {
        routes[size_t(current)].second << ident;
        return;
      }
  }
  void endRouteSentence() override { ++sentenceEnds; }
  void storeTrackPoint(const magellan::TrackRecord& p) override { track.push_back(p); }
  void clearNewTrack() override { ++newTrackClears; }
  void listComplete() override { ++listEnds; }
  void yield() override { ++yields; }
};

struct GpxPoint {
  double lat = 0, lon = 0;
  QString name;
  QString time;  // as written
};

// The points of one kind of element ("wpt", "rtept" or "trkpt"), in file order; rtept
// points are grouped by route.
inline std::vector<std::vector<GpxPoint>> ReadGpx(const QString& path, const QString& element) {
  std::vector<std::vector<GpxPoint>> groups(1);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader x(&f);
  GpxPoint* open = nullptr;
  QString text;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      if (x.name() == QLatin1String("rte") && !groups.back().empty()) groups.emplace_back();
      if (x.name() == element) {
        groups.back().push_back(
            {x.attributes().value("lat").toDouble(), x.attributes().value("lon").toDouble(), {}, {}});
        open = &groups.back().back();
      }
      text.clear();
    } else if (x.isCharacters()) {
      text += x.text();
    } else if (x.isEndElement()) {
      if (open && x.name() == QLatin1String("name")) open->name = text;
      if (open && x.name() == QLatin1String("time")) open->time = text;
      if (x.name() == element) open = nullptr;
    }
  }
  return groups;
}

inline QString ReadText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll());
}

inline QStringList Lines(const QString& text) {
  QStringList out = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  return out;
}

}  // namespace bw::test
