#pragma once

#include <QImage>

class QIODevice;

// Writes a picture as PNG. One of at most 256 colours (the chart has three)
// goes out as a palette image of 1, 2, 4 or 8 bits a pixel, any other as 8-bit
// RGB: the same pixels either way, a fraction of the bytes to compress. The
// resolution, dpi, goes along (pHYs), so the picture is placed in a document
// at its size. False when the device refuses the bytes.

// kPngCompressionLevel was chosen with bench/PngWriterBench.cpp.
inline constexpr int kPngCompressionLevel = 3;

bool WritePng(const QImage& image, QIODevice& device, int dpi, int compressionLevel = kPngCompressionLevel);
