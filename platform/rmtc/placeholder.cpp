// Placeholder until the exports are written.
extern "C" int bw_placeholder_rmtc() { return 0; }
