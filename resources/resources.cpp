#include "resources.h"

const Resource *FindResource(std::string_view) { return nullptr; }
bool DecodeDib(const unsigned char *, std::size_t, DibImage &) { return false; }
