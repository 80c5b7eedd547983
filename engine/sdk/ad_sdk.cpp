/*
 * Picks the current world's house-ad service as the SDK in use and maps each ad format to the
 * upper-case name that ad records carry.
 */
#include "engine/sdk/ad_sdk.h"

#include "engine/core/world.h"
#include "engine/sdk/house_ad_sdk.h"

namespace engine {

AdSdk& AdSdk::Current() { return World::Current()->Service<HouseAdSdk>(); }

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::Banner: return "BANNER";
    case AdFormat::AppOpen: return "APPOPEN";
    case AdFormat::MRec: return "MREC";
  }
  return "UNKNOWN";
}

}  // namespace engine
