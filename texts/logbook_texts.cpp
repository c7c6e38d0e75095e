// English texts of the logbook windows.
#include "texts/logbook_texts.h"

#include "texts/inuse_texts.h"
#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

namespace {

// The period windows share their labels and buttons.
void setPeriodTexts(QWidget* window, const QString& caption) {
  const auto& t = texts::Tables();
  // The label numbers do not follow the reading order: Label3 is "Until time" and Label4 is "From
  // time". Sorting the texts by number would exchange the two time fields for the user. A change
  // here reaches the delete, select and print windows at once.
  texts::ApplyTexts(window, {
                                texts::Caption(caption),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("From date")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Until date")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Until time")),
                                texts::Text(QStringLiteral("Label4"), QStringLiteral("From time")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

}  // namespace

// The dialog for a single entry type. Its name differs by one letter from SetTexts_gpsentr, which
// serves the list the types are managed from.
void SetTexts_gpseentr(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Enter log entry type")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Description")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

// Command1 and Command2 mean New and Edit here, while in the entry type dialog the same names are
// OK and Cancel; the names have meaning only within their window.
void SetTexts_gpsentr(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Update log entry types")),
                                texts::Text(QStringLiteral("Command1"), t.WordNew),
                                texts::Text(QStringLiteral("Command2"), t.WordEdit),
                                texts::Text(QStringLiteral("Command3"), t.WordDelete),
                            });
}

// Only the caption sets this window's texts apart from those of Select log and Print log, so it is
// what tells the user that the chosen period will be deleted.
void SetTexts_gpsldel(QWidget* window) { setPeriodTexts(window, QStringLiteral("Delete log")); }

void SetTexts_gpslshow(QWidget* window) { texts::ApplyTexts(window, {texts::Caption(QStringLiteral("Show log"))}); }

// Label2 gets no text here, and the buttons are named "ok" and "cancel" instead of Command1 and
// Command2.
void SetTexts_gpsltext(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Log entry")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Entry type")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Position")),
                                texts::Text(QStringLiteral("ok"), t.WordOk),
                                texts::Text(QStringLiteral("cancel"), t.WordCancel),
                            });
}

void SetTexts_gpspllog(QWidget* window) { setPeriodTexts(window, QStringLiteral("Select log")); }

void SetTexts_gpsplog(QWidget* window) { setPeriodTexts(window, QStringLiteral("Print log")); }

QString LogEntryWithoutPositionText() { return QStringLiteral("No position yet: the entry is made without one"); }

// Hands the wording to KeptInUseText, so the singular and plural rules are the same as for
// waypoints and datums. For the type "Weather" and 2 rows it reads: The log entry type "Weather"
// is used by 2 log entries, so it is not deleted. Delete those entries first.
QString LogEntryTypeInUseText(const QString& type, long long rows) {
  return KeptInUseText(QStringLiteral("The log entry type \"%1\"").arg(type), rows, QStringLiteral("log entry"),
                       QStringLiteral("log entries"), QStringLiteral("Delete that entry first (File, Delete, Log)."),
                       QStringLiteral("Delete those entries first (File, Delete, Log)."));
}

// Meant for total greater than shown, as the number left out is their difference: 2500 selected
// and 2000 shown gives "The 500 oldest are left out". The function does no check, and equal
// numbers would announce 0 left out. The caller must really have kept the newest rows for the
// wording to be true.
QString LogRowsLeftOutText(long long total, long long shown) {
  return QStringLiteral(
             "The selection holds %1 log entries; Show log shows the newest %2. "
             "The %3 oldest are left out: choose a shorter period to see them.")
      .arg(total)
      .arg(shown)
      .arg(total - shown);
}

// The parameters come as total and shown, but the note names shown first, so the arg calls reverse
// them. The leading space lets it be appended straight to the caption: "Show log" becomes "Show
// log (newest 2000 of 2500)".
QString LogRowsShownCaptionNote(long long total, long long shown) {
  return QStringLiteral(" (newest %1 of %2)").arg(shown).arg(total);
}

}  // namespace bw
