#pragma once
// "Enter log entry type" (`gpseentr`): the description of one log entry type, handed to
// and from the list window through its result record.
#include "navobjects/tablelist.h"

namespace bw::logbook {

class gpseentr : public navobjects::DescriptionDialog {
  Q_OBJECT
 public:
  explicit gpseentr(navobjects::DescriptionResult& result, QWidget* parent = nullptr);
};

}  // namespace bw::logbook

namespace bw {
using logbook::gpseentr;
}
