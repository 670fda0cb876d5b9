// Files that hold a secret (a signing key, a settings file with a key in it)
// must be the user's alone, as ssh demands of its keys: a file that other users
// can read or write is refused, with a message that names the file and the
// chmod that mends it.
#pragma once

#include <string>

namespace common {

// The refusal text for a file whose mode lets other users read or write it,
// empty when only its owner can. A missing or unreadable file is no refusal
// here: its reader reports that in its own words.
std::string PrivateFileProblem(const std::string& path);

// Reads the whole file after checking, on the opened file itself, that it is
// private. False with the error set when it cannot be opened or is not private;
// the error never quotes the file's content.
bool ReadPrivateFile(const std::string& path, std::string& bytes, std::string& error);

}  // namespace common
