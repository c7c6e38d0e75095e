// Texts of the chart window.
#include <QWidget>

#include "chartview/formtidora.h"
#include "chartview/gpschart.h"
#include "store/state.h"
#include "texts/textbinding.h"
#include "texts/textwindows.h"

namespace bw {

void SetTexts_gpschart(QWidget* window) {
  // The window replaces its caption with the chart's name and zoom as it draws.
  texts::ApplyTexts(window, {texts::Caption(QStringLiteral("Chart"))});
}

[[maybe_unused]] static const bool gpschart_texts_registered = texts::RegisterTextWindow(
    QStringLiteral("gpschart"), [] { return std::unique_ptr<QWidget>(new gpschart); }, &SetTexts_gpschart);

void SetTexts_FormTidora(QWidget* window) {
  const auto& t = shared().texts;
  std::vector<texts::TextItem> items = {
      texts::Caption(QStringLiteral("Tidora")),
      texts::Text(QStringLiteral("LabelParameter"), QStringLiteral("Parameter")),
      texts::Text(QStringLiteral("LabelWindSpeed"), QStringLiteral("Wind speed")),
      texts::Text(QStringLiteral("LabelWindDir"), QStringLiteral("Wind direction")),
      texts::Text(QStringLiteral("LabelPath"), QStringLiteral("Installation path:")),
      texts::Text(QStringLiteral("ButtonOk"), t.WordOk),
      texts::Text(QStringLiteral("ButtonCancel"), t.WordCancel),
  };
  for (const char* p : {"Wave height", "Wave length", "Wave steepness", "Refractive index"})
    items.push_back(texts::Item(QStringLiteral("ComboParameter"), QLatin1String(p)));
  for (const char* d : {"North", "North-East", "East", "South-East", "South", "South-West", "West", "North-West"})
    items.push_back(texts::Item(QStringLiteral("ComboWindDir"), QLatin1String(d)));
  texts::ApplyTexts(window, items);
}

BW_REGISTER_TEXT_WINDOW(FormTidora);

}  // namespace bw
