#pragma once

#include <string>

// Turns every ',' that starts a character into '.', in place; returns how many.
// Users type either separator and the texts are read in the "C" locale.
int NormalizeDecimalPoint(std::string& text);
int NormalizeDecimalPoint(std::string& text, int codePage);
