#include "store/state.h"

#include <memory>

namespace bw {

namespace {
std::unique_ptr<SharedState>& instance() {
  static std::unique_ptr<SharedState> s = std::make_unique<SharedState>();
  return s;
}
}  // namespace

SharedState& shared() { return *instance(); }

// The texts are filled once at start-up and never change; they live with texts/, so a reset
// keeps them.
void resetShared() { instance() = std::make_unique<SharedState>(); }

}  // namespace bw
