// The options that more than one subcommand of creaquiz-tool takes, each declared here once,
// on top of the command-line library (CLI11).
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "data/config.h"

namespace cqtool {

// --calculator NAME: read the questionnaire as that scoring variant would (reach, simulate).
CLI::Option* addCalculatorOption(CLI::App& command, std::optional<Calculator>& out);

// --variant NAME: read config/variants/NAME.txt over the configuration before the questionnaire
// is loaded, as the program would run with that ready configuration (reach, score, simulate).
CLI::Option* addVariantOption(CLI::App& command, std::string& out);

// --seed S: the seed of the random numbers, a whole number of 0 or more (reach, simulate).
CLI::Option* addSeedOption(CLI::App& command, uint64_t& out);

// --json: a JSON document instead of the text report (reach, simulate).
CLI::Option* addJsonOption(CLI::App& command, bool& out);

// Parses a whole number of 0 or more with nothing around it (so "010" is ten, and "-1", "+1",
// " 1" and "1e6" are refused).
bool parseCount(const std::string& text, uint64_t& out);

// An option whose value is a whole number of at least `least`, read as parseCount reads it
// (so "010" is ten, and "-1", "+1" and "1e6" are refused with the value in the message).
CLI::Option* addCountOption(CLI::App& command, const std::string& name, uint64_t& out,
                            uint64_t least, const std::string& description);

// An option whose value has to be one of a few words; `accept` stores it and says whether it
// was one of them, `words` names them for the message ("auto, exact or search").
CLI::Option* addWordOption(CLI::App& command, const std::string& name,
                           std::function<bool(const std::string&)> accept, const std::string& words,
                           const std::string& description);

}  // namespace cqtool
