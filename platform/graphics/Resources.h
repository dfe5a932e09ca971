// Named resources: bitmaps and PNG images compiled into the library (every
// file of resources/, under its file name without extension, upper-cased)
// and those registered at run time. Names compare without regard to case.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/rtl/Types.h"

namespace kx {

// Adds or replaces a resource.
void RegisterResource(const String& Name, std::vector<Byte> Bytes);
void RegisterResource(const String& Name, const Byte* Data, size_t Size);
bool UnregisterResource(const String& Name);
// The bytes of a resource, or null. The pointer stays valid until the
// resource is replaced or removed.
const std::vector<Byte>* FindNamedResource(const String& Name);
// Upper-cased names of every resource, sorted.
std::vector<String> ResourceNames();

// One compiled-in resource (the build step's table).
struct TEmbeddedResource {
    const char* Name;
    const Byte* Data;
    size_t Size;
};

} // namespace kx
