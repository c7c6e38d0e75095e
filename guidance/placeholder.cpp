// Placeholder so the folder library links before its first file.
namespace bw {}
