#pragma once
// URL helpers for requests: addresses are built from ids that may hold spaces and other bytes
// that must travel percent-encoded.
#include <string>
#include <string_view>

namespace engine {

// Percent-encodes every byte of the path and query that may not appear literally in a URL (spaces,
// controls, non-ASCII, quotes...). An existing "%XX" escape is kept, so encoding twice changes
// nothing; a stray "%" becomes "%25". The scheme and host are left as they are.
std::string EscapeUrl(std::string_view url);

}  // namespace engine
