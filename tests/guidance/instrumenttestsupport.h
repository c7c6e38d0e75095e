#pragma once
// Shared set-up of the instrument tests: a fresh shared state with the shared words filled
// and display units of nautical miles.
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw::test {

inline void ResetInstrumentState() {
  resetShared();
  SetCommonTexts();
  SetMessageTexts();
  shared().settings.Units = QStringLiteral("Nm");
  shared().settings.UnitFactor = 1;
}

// Declared first in a fixture, so that references into the shared state taken by later
// members point at the fresh one.
struct FreshInstrumentState {
  FreshInstrumentState() { ResetInstrumentState(); }
};

}  // namespace bw::test
