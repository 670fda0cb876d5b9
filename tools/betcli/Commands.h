// Subcommands of betcli that live in their own files. Each takes the words
// after the subcommand name and returns the process exit status.
#pragma once

#include <string>
#include <vector>

// betcli import --lottery L [--lotinfo FILE] --filter N [--prefix P] [--lists] FILE
int BetcliImport(const std::vector<std::string>& args);

// betcli send --url URL --key-file FILE [--route pooled|plain|verified] CODE BODY
int BetcliSend(const std::vector<std::string>& args);
