/*
 * Finds the leading decimal number by hand, then converts just that slice with strtod_l.
 * NumberPrefixLength sets the bounds, so the C library never sees hexadecimal or "inf";
 * ParameterToNumber knows only '.', and the two text functions turn commas into points before
 * calling it.
 */
#include "params/ParameterToNumber.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

#include "params/NormalizeDecimalPoint.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsExponentLetter(char c)
{
    return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

std::size_t SkipDigits(const std::string& text, std::size_t i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

// Built once and kept for the whole run. Plain strtod follows the process locale, and under one
// with a decimal comma "0.4" would stop at the point and give 0.
locale_t ClassicLocale()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", nullptr);
    return classic;
}

}  // namespace

std::size_t NumberPrefixLength(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t intStart = i;
    i = SkipDigits(text, i);
    std::size_t digits = i - intStart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = i + 1;
        const std::size_t fracEnd = SkipDigits(text, fracStart);
        digits += fracEnd - fracStart;
        // A lone "." has no digits and is no number, while ".5" and "5." are.
        if (digits > 0)
            i = fracEnd;
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && IsExponentLetter(text[i])) {
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        const std::size_t expEnd = SkipDigits(text, e);
        // An exponent letter without digits stays outside the number: "5e+" has length 1,
        // "-1.5d3x" has length 6.
        if (expEnd > e)
            i = expEnd;
    }
    return i;
}

double ParameterToNumber(const std::string& text)
{
    const std::size_t length = NumberPrefixLength(text);
    if (length == 0)
        return 0.0;
    // The prefix is plain decimal now; only the Fortran-style exponent letter
    // needs spelling the C way before the C library's correctly rounded conversion.
    std::string prefix = text.substr(0, length);
    for (char& c : prefix) {
        if (c == 'd' || c == 'D')
            c = 'e';
    }
    return strtod_l(prefix.c_str(), nullptr, ClassicLocale());
}

double ParameterTextNumber(std::string_view text)
{
    // The commas are changed in a copy: "1,234.5" becomes "1.234.5", which reads as 1.234.
    std::string copy(text);
    return NormalizeParameterText(copy);
}

double NormalizeParameterText(std::string& text)
{
    NormalizeDecimalPoint(text);
    return ParameterToNumber(text);
}
