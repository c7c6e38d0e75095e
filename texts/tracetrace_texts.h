#pragma once
// Texts of the track trace window that are not a control's caption.
#include <QString>

class QWidget;

namespace bw::tracetracetexts {

// A bitmap that could not be written (a read-only folder, a full disk, a bad name).
QString BitmapNotWritten(const QString& file);

}  // namespace bw::tracetracetexts

namespace bw {

void SetTexts_gpstshow(QWidget* window);

}  // namespace bw
