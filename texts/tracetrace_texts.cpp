// English texts of the track trace window.
#include "texts/tracetrace_texts.h"

#include "texts/textbinding.h"

namespace bw {

// The names on the left are objectNames in the window's layout; renaming a control there without
// changing it here leaves its design text standing. The ampersand marks the access key and is not
// shown: "R&ulers" uses U because "&Routes" already has R, and "E&xit" uses X.
void SetTexts_gpstshow(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Show overview")),
                                texts::Text(QStringLiteral("m_print"), QStringLiteral("&Print")),
                                texts::Text(QStringLiteral("m_save"), QStringLiteral("&Save")),
                                texts::Text(QStringLiteral("m_show"), QStringLiteral("&Show")),
                                texts::Text(QStringLiteral("s_current"), QStringLiteral("&Tracks")),
                                texts::Text(QStringLiteral("s_waypoints"), QStringLiteral("&Waypoints")),
                                texts::Text(QStringLiteral("s_routes"), QStringLiteral("&Routes")),
                                texts::Text(QStringLiteral("s_folders"), QStringLiteral("&Folder")),
                                texts::Text(QStringLiteral("s_charts"), QStringLiteral("&Charts")),
                                texts::Text(QStringLiteral("s_rulers"), QStringLiteral("R&ulers")),
                                texts::Text(QStringLiteral("s_exit"), QStringLiteral("E&xit")),
                            });
}

namespace tracetracetexts {

// The name is appended unchanged after the colon and blank, so the caller passes the path as the
// user should see it.
QString BitmapNotWritten(const QString& file) { return QStringLiteral("Bitmap could not be written: ") + file; }

}  // namespace tracetracetexts

}  // namespace bw
