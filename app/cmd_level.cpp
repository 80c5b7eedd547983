// `tempotrail level FILE`: comes with the level data.
#include "app/commands.h"

namespace app {

int RunLevel(const Args&) { return UsageError("the level command is not built yet"); }

}  // namespace app
