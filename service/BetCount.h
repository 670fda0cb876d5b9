// The bet counter the service checks purchases with: the rules engine.
#pragma once

#include <string>

#include "service/Service.h"

namespace betsvc {

// Counts a purchase's bet text line by line (lines joined by ";" or line
// breaks); a line that is not a bet makes the whole text count 0. Slow
// lotteries are described by the lottery file at lotInfoPath.
BetCounter EngineBetCounter(std::string lotInfoPath);

// The single-match ticket text of command 8108 with the client's rewriting
// undone ("1*1" back to "单关", scores and half/full results given back their
// separators), so the rules engine can count it.
std::string SingleMatchTextForCount(const std::string& ticketText);

}  // namespace betsvc
