#pragma once

#include <cups/cups.h>

// libcups, opened on the first question put to CUPS rather than linked in:
// linked, it and the libraries it brings (TLS, Kerberos, Avahi) were loaded by
// every start, before the first picture, for a program that may never print.
// Qt's own CUPS plugin opens the same library when printing begins.
struct CupsLibrary {
    decltype(&cupsGetNamedDest) getNamedDest;
    decltype(&cupsGetOption) getOption;
    decltype(&cupsFreeDests) freeDests;
    decltype(&cupsUser) user;
    decltype(&cupsGetJobs2) getJobs2;
    decltype(&cupsFreeJobs) freeJobs;
    decltype(&cupsCancelJob2) cancelJob2;

    // The library, or null where it cannot be opened (no CUPS installed).
    static const CupsLibrary* Get();
};
