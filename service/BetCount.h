// The bet counter the service checks purchases with: the rules engine.
#pragma once

#include "service/Service.h"

namespace betsvc {

BetCounter EngineBetCounter();

}  // namespace betsvc
