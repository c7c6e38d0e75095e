// English texts of the logbook windows.
#include "texts/logbook_texts.h"

#include "logbook/gpseentr.h"
#include "logbook/gpsentr.h"
#include "logbook/gpsldel.h"
#include "logbook/gpslshow.h"
#include "logbook/gpsltext.h"
#include "logbook/gpspllog.h"
#include "logbook/gpsplog.h"
#include "store/state.h"
#include "texts/textbinding.h"
#include "texts/textwindows.h"

namespace bw {

namespace {

// The period windows share their labels and buttons.
void setPeriodTexts(QWidget* window, const QString& caption) {
  const auto& t = shared().texts;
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

void SetTexts_gpseentr(QWidget* window) {
  const auto& t = shared().texts;
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Enter log entry type")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Description")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

void SetTexts_gpsentr(QWidget* window) {
  const auto& t = shared().texts;
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Update log entry types")),
                                texts::Text(QStringLiteral("Command1"), t.WordNew),
                                texts::Text(QStringLiteral("Command2"), t.WordEdit),
                                texts::Text(QStringLiteral("Command3"), t.WordDelete),
                            });
}

void SetTexts_gpsldel(QWidget* window) { setPeriodTexts(window, QStringLiteral("Delete log")); }

void SetTexts_gpslshow(QWidget* window) { texts::ApplyTexts(window, {texts::Caption(QStringLiteral("Show log"))}); }

void SetTexts_gpsltext(QWidget* window) {
  const auto& t = shared().texts;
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

BW_REGISTER_TEXT_WINDOW(gpsentr);
BW_REGISTER_TEXT_WINDOW(gpsldel);
BW_REGISTER_TEXT_WINDOW(gpslshow);
BW_REGISTER_TEXT_WINDOW(gpsltext);
BW_REGISTER_TEXT_WINDOW(gpspllog);
BW_REGISTER_TEXT_WINDOW(gpsplog);

[[maybe_unused]] static const bool gpseentrRegistered = texts::RegisterTextWindow(
    QStringLiteral("gpseentr"),
    [] {
      static navobjects::DescriptionResult result;
      return std::unique_ptr<QWidget>(new gpseentr(result));
    },
    &SetTexts_gpseentr);

}  // namespace bw
