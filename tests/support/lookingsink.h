#pragma once
// A recording message sink that first runs `look` when a message is shown: a test sees what
// the program holds while the box waits for its answer.
#include <functional>

#include "platform/ui/messagebox.h"

namespace bw::test {

struct LookingSink : ui::ScopedRecordingSink {
  std::function<void()> look;
  ui::Answer show(const ui::Message& m) override {
    if (look) look();
    return RecordingSink::show(m);
  }
};

}  // namespace bw::test
