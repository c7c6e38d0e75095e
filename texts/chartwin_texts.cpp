// Texts of the chart window.
#include "texts/chartwin_texts.h"

#include <QWidget>

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

void SetTexts_gpschart(QWidget* window) {
  // The window replaces its caption with the chart's name and zoom as it draws.
  texts::ApplyTexts(window, {texts::Caption(QStringLiteral("Chart"))});
}

void SetTexts_FormTidora(QWidget* window) {
  const auto& t = texts::Tables();
  // The items are kept in a named vector because the entries of the two lists are appended to it
  // before the single ApplyTexts call.
  std::vector<texts::TextItem> items = {
      texts::Caption(QStringLiteral("Tidora")),
      texts::Text(QStringLiteral("LabelParameter"), QStringLiteral("Parameter")),
      texts::Text(QStringLiteral("LabelWindSpeed"), QStringLiteral("Wind speed")),
      texts::Text(QStringLiteral("LabelWindDir"), QStringLiteral("Wind direction")),
      texts::Text(QStringLiteral("LabelPath"), QStringLiteral("Installation path:")),
      texts::Text(QStringLiteral("ButtonOk"), t.WordOk),
      texts::Text(QStringLiteral("ButtonCancel"), t.WordCancel),
  };
  // Each Item adds one entry to the named list, and the entries are passed on in the order written
  // here.
  for (const char* p : {"Wave height", "Wave length", "Wave steepness", "Refractive index"})
    items.push_back(texts::Item(QStringLiteral("ComboParameter"), QLatin1String(p)));
  // The directions run clockwise from North in steps of 45 degrees, so the entry at index i stands
  // for i * 45: South-West at index 5 is 225. Inserting or reordering entries breaks that
  // relation.
  for (const char* d : {"North", "North-East", "East", "South-East", "South", "South-West", "West", "North-West"})
    items.push_back(texts::Item(QStringLiteral("ComboWindDir"), QLatin1String(d)));
  texts::ApplyTexts(window, items);
}

}  // namespace bw
