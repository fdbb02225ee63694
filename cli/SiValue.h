#pragma once

#include <optional>
#include <string>

// The one grammar of the values that are numbers, not texts (gains and
// component values): a positive finite decimal number, written whole, with '.'
// or ',' as its decimal point (people who type Russian texts type commas) and
// an optional exponent: "1.2", "1,2", ".5", "2e-3". No sign, no blanks, nothing
// after it: "5x" is refused, where a parameter text would read 5.

// A gain: the number alone.
std::optional<double> ParsePositiveNumber(const std::string& text);

// A component value as engineers write it: the number with at most one SI
// prefix letter after it, p n u m k M ("53u", "66n", "85k", "1,2M").
std::optional<double> ParseSiValue(const std::string& text);

// The same, or 0: a rectifier's drop, a margin.
std::optional<double> ParseSiAmount(const std::string& text);
