// Texts of the chart window.
#include <QWidget>

#include "chartview/gpschart.h"
#include "texts/textbinding.h"
#include "texts/textwindows.h"

namespace bw {

void SetTexts_gpschart(QWidget* window) {
  // The window replaces its caption with the chart's name and zoom as it draws.
  texts::ApplyTexts(window, {texts::Caption(QStringLiteral("Chart"))});
}

[[maybe_unused]] static const bool gpschart_texts_registered = texts::RegisterTextWindow(
    QStringLiteral("gpschart"), [] { return std::unique_ptr<QWidget>(new gpschart); }, &SetTexts_gpschart);

}  // namespace bw
