// English texts of the anchor watch, the sound set-up and the radar target window.
#include "texts/alarm_texts.h"

#include "texts/alarmtexts.h"
#include "texts/guidance_goto_texts.h"
#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

// Titles and labels the window in one ApplyTexts call. Words shared with other windows come from
// the tables at the moment of the call, and the rest are literals here. The quoted names are
// looked up as object names, so renaming a control means changing its entry too; otherwise the
// entry is skipped and the control keeps its old text.
void SetTexts_gpswatch(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Anchor watch")),
                                texts::Text(QStringLiteral("Label1"), t.WordRange),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Position")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Bearing")),
                                texts::Text(QStringLiteral("Label4"), t.WordDistance),
                                texts::Text(QStringLiteral("ok"), t.WordOk),
                                texts::Text(QStringLiteral("cancel"), t.WordCancel),
                                texts::Text(QStringLiteral("alarm"), QStringLiteral("&Alarm")),
                            });
}

// Forwards to the shared waiting text, so a change of wording there shows here as well.
QString AnchorWaitingForFixText() { return WaitingForFixText(); }

QString AnchorPositionLostText() { return QStringLiteral("Position lost"); }

// Expects the plain caption. Passing in a result of this function would add the suffix twice, as
// in "Anchor watch - Position lost - Position lost".
QString AnchorPositionLostCaption(const QString& caption) {
  return caption + QStringLiteral(" - ") + AnchorPositionLostText();
}

// Label1 to Label5 are five separately named controls here, so their entries carry no index,
// unlike the label array of the radar window below.
void SetTexts_gpssound(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Sound setup")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Welcome")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Goodbye")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Anchor alarm")),
                                texts::Text(QStringLiteral("Label4"), QStringLiteral("Approaching waypoint")),
                                texts::Text(QStringLiteral("Label5"), QStringLiteral("Proximity/zone alarm")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                                texts::Text(QStringLiteral("sound"), QStringLiteral("Sound enabled")),
                            });
}

// The labels form one array, so the number in each entry is the element index and counts from 0:
// index 6 addresses the control named "Label1(6)". Reordering the entries changes nothing, but
// changing an index moves a caption to another row.
void SetTexts_gpsradar(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Tracked radar target")),
                                texts::Text(QStringLiteral("Label1"), 0, QStringLiteral("Number")),
                                texts::Text(QStringLiteral("Label1"), 1, t.WordPosition),
                                texts::Text(QStringLiteral("Label1"), 2, t.WordDistance),
                                texts::Text(QStringLiteral("Label1"), 3, QStringLiteral("Bearing")),
                                texts::Text(QStringLiteral("Label1"), 4, t.WordSpeed),
                                texts::Text(QStringLiteral("Label1"), 5, t.WordCourse),
                                texts::Text(QStringLiteral("Label1"), 6, QStringLiteral("Distance to CPA")),
                                texts::Text(QStringLiteral("Label1"), 7, QStringLiteral("Time to CPA")),
                                texts::Text(QStringLiteral("Label1"), 8, QStringLiteral("Name")),
                                texts::Text(QStringLiteral("Label1"), 9, QStringLiteral("Status")),
                            });
}

// Compares the whole string and is case-sensitive: "T" gives "Tracking", while "t", "TT" and an
// empty string fall through to a null QString. Callers can test the result with isEmpty() to
// detect an unknown status.
QString RadarStatusWord(const QString& letter) {
  if (letter == QLatin1String("Q")) return QStringLiteral("Querying");
  if (letter == QLatin1String("T")) return QStringLiteral("Tracking");
  if (letter == QLatin1String("L")) return QStringLiteral("Lost");
  return {};
}

}  // namespace bw
