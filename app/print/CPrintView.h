#pragma once

#include "platform/gdi/DeviceCaps.h"

class QPainter;
class QPrinter;
struct CPrintInfo;

// What a view contributes to printing and preview.
class CPrintView {
public:
    virtual ~CPrintView() = default;

    // Readies info's printer (normally by DoPreparePrinting); false ends the command.
    virtual bool OnPreparePrinting(CPrintInfo& info) = 0;
    virtual void OnBeginPrinting(QPrinter& printer, CPrintInfo& info) = 0;
    virtual void OnEndPrinting(QPrinter& printer, CPrintInfo& info) = 0;
    // Draws one page. The painter's origin is the printable area's top-left,
    // clipped to it; caps give 0.1 mm per unit at the printer's resolution.
    virtual void OnPrint(QPainter& page, const platform::DeviceCaps& caps, CPrintInfo& info) = 0;
};
