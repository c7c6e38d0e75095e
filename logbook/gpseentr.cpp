/*
 * Supplies the shared description dialog with this window's name, texts and the caller's
 * description and cancel fields.
 */
#include "logbook/gpseentr.h"

#include "texts/logbook_texts.h"

namespace bw::logbook {

gpseentr::gpseentr(navobjects::DescriptionResult& result, QWidget* parent)
    : DescriptionDialog(QStringLiteral("gpseentr"), 4995, 1006, &SetTexts_gpseentr, result.description, result.cancel,
                        parent) {}

}  // namespace bw::logbook
