// Placeholder until the exports are written.
extern "C" int bw_placeholder_KrMTsdkTools() { return 0; }
