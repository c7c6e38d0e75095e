// English texts of the guidance windows: go-to, autopilot and man overboard.
#include "texts/guidance_goto_texts.h"

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

// GotoWaitingForFixCaption builds on this same text, so a change of wording here also changes the
// caption made there.
QString WaitingForFixText() { return QStringLiteral("Waiting for a fix"); }

// Adds to whatever caption it is given: "Go to" becomes "Go to - Waiting for a fix". Pass the
// plain caption each time; one that already carries the addition would get it twice.
QString GotoWaitingForFixCaption(const QString& caption) {
  return caption + QStringLiteral(" - ") + WaitingForFixText();
}

// Works on the plain caption too, turning "MOB" into "MOB - Position lost"; getting back to the
// normal title means setting the plain caption again, as nothing is remembered here.
QString MobFixLostCaption(const QString& caption) { return caption + QStringLiteral(" - Position lost"); }

// Just the bare words, without a dash, because AutopilotLostCaption puts the " - " in front when
// the text goes into a caption.
QString AutopilotHeadingLostText() { return QStringLiteral("Heading lost"); }

QString AutopilotWindLostText() { return QStringLiteral("Wind lost"); }

// The parameter lost is any ready text, such as AutopilotHeadingLostText or AutopilotWindLostText:
// "Autopilot" and "Wind lost" give "Autopilot - Wind lost". Both parameters are strings, so their
// order is not checked by the compiler.
QString AutopilotLostCaption(const QString& caption, const QString& lost) {
  return caption + QStringLiteral(" - ") + lost;
}

// The buttons here are named ok, cancel and cnext instead of by number. Only the distance and
// cancel words come from the shared tables; a change to the tables leaves the other texts as they
// are.
void SetTexts_gpsgoto(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Go to")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Bearing")),
                                texts::Text(QStringLiteral("Label4"), t.WordDistance),
                                texts::Text(QStringLiteral("Label6"), QStringLiteral("VMG")),
                                texts::Text(QStringLiteral("Label7"), QStringLiteral("Steer")),
                                texts::Text(QStringLiteral("Label9"), QStringLiteral("XTE")),
                                texts::Text(QStringLiteral("ok"), QStringLiteral("&Start")),
                                texts::Text(QStringLiteral("cancel"), t.WordCancel),
                                texts::Text(QStringLiteral("cnext"), QStringLiteral("&Next")),
                                texts::ToolTip(QStringLiteral("wplist"), QStringLiteral("Select waypoint")),
                            });
}

// Takes nothing from the shared tables, so every text of this window is changed here. In "&<" and
// "&>" the ampersand makes the sign itself the access key, while "<<" and ">>" are given none.
void SetTexts_gpsauto(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Autopilot")),
                                // The warning line of the window's design.
                                texts::Text(QStringLiteral("Label2"),
                                            QStringLiteral("Use with caution, read the warning in the online help!")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Heading")),
                                texts::Text(QStringLiteral("Label7"), QStringLiteral("Relative wind")),
                                texts::Text(QStringLiteral("Label9"), QStringLiteral("Real")),
                                texts::Text(QStringLiteral("Label10"), QStringLiteral("Locked")),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("Lock &course")),
                                texts::Text(QStringLiteral("Command2"), QStringLiteral("Lock &wind")),
                                texts::Text(QStringLiteral("Command3"), QStringLiteral("&Cancel")),
                                texts::Text(QStringLiteral("Command4"), QStringLiteral("&<")),
                                texts::Text(QStringLiteral("Command5"), QStringLiteral("&>")),
                                texts::Text(QStringLiteral("Command6"), QStringLiteral("&Tack")),
                                texts::Text(QStringLiteral("Command7"), QStringLiteral("<<")),
                                texts::Text(QStringLiteral("Command8"), QStringLiteral(">>")),
                            });
}

// Label1 reads "Course" here but "Bearing" in the go-to window, although Label4, Label6, Label7
// and Label9 have the same meaning in both. The two lists are kept separately, so a wording shared
// by both windows has to be changed in each.
void SetTexts_gpsmob(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("MOB")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Course")),
                                texts::Text(QStringLiteral("Label3"), t.WordPosition),
                                texts::Text(QStringLiteral("Label4"), t.WordDistance),
                                texts::Text(QStringLiteral("Label6"), QStringLiteral("VMG")),
                                texts::Text(QStringLiteral("Label7"), QStringLiteral("Steer")),
                                texts::Text(QStringLiteral("Label9"), QStringLiteral("XTE")),
                            });
}

}  // namespace bw
