#pragma once
// Joins the receiver windows to the receiver protocols: the download windows' link, the
// upload windows' receiver, and the storing routines the Garmin packet handler and the
// Magellan line reader call. The main window calls this once at start-up; tests that use
// a fake receiver install theirs afterwards.
class QMdiArea;

namespace bw::exchange {

void ConnectReceiverProtocols();

// The main window's 500 ms line-reader tick: the text the receiver port received goes to
// the Magellan line reader, which writes to the active child window of `area`.
void MagellanTick(QMdiArea* area);

}  // namespace bw::exchange
