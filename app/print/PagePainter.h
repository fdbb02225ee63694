#pragma once

#include "platform/gdi/DeviceCaps.h"

class QPainter;
class QPrinter;

// Readies a painter on a full-page printer for one page: origin at the
// printable area's top-left, clipped to the printable area, images stored
// without loss. Returns the caps a page surface needs.
platform::DeviceCaps PreparePagePainter(QPainter& page, const QPrinter& printer);
