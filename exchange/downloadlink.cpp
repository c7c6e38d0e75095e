/*
 * Holds the one table of functions through which receiver state is reached. The defaults use
 * g_state or ask the receiver link and the Magellan receiver afresh at each call. Members that
 * makeDefault does not assign stay empty, so callers must test them first.
 */
#include "exchange/downloadlink.h"

#include "exchange/garminlink.h"
#include "exchange/magellan.h"

namespace bw::exchange {

namespace {

struct ProtocolState {
  int productId = 0;
  bool protocolsPending = false;
  bool abortSend = false;
  int magellanWaypoints = 0;
  int magellanTrackPoints = 0;
};

ProtocolState g_state;

DownloadLink makeDefault() {
  DownloadLink l;
  l.ReceiverProductId = [] { return g_state.productId; };
  l.setReceiverProductId = [](int id) { g_state.productId = id; };
  l.ProtocolsPending = [] { return g_state.protocolsPending; };
  l.setProtocolsPending = [](bool on) { g_state.protocolsPending = on; };
  l.setAbortSend = [](bool on) { g_state.abortSend = on; };
  l.setMagellanWaypointCount = [](int n) { g_state.magellanWaypoints = n; };
  l.MagellanTrackPointCount = [] { return g_state.magellanTrackPoints; };
  l.setMagellanTrackPointCount = [](int n) { g_state.magellanTrackPoints = n; };
  l.ClearReceiveBuffers = [] { exchange::ClearReceiveBuffers(); };
  l.BytesReceived = [] { return receiverLink().BytesReceived; };
  l.ReadableReceived = [] { return exchange::ReadableReceived(); };
  l.DamagedLines = [] { return magellan::receiver().droppedLines; };
  l.SilenceLimitMs = [] { return receiverLinkHooks().replyLimitMs; };
  return l;
}

}  // namespace

DownloadLink& downloadLink() {
  static DownloadLink link = makeDefault();
  return link;
}

void resetDownloadLink() {
  g_state = ProtocolState{};
  // Assigned in place, so references handed out earlier stay valid. Functions put in from
  // elsewhere are lost, while the receiver link's byte count and the damaged-line count carry on.
  downloadLink() = makeDefault();
}

}  // namespace bw::exchange
