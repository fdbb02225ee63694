/*
 * Hands WritePictureFile a callback that draws the operating map, leaving format, size, dpi and
 * error reporting to that shared writer.
 */
#include "cli/MapExport.h"

#include "chart/DrawOperatingMap.h"
#include "cli/PictureFile.h"

bool ExportOperatingMap(const std::string& path, ChartFormat format, int width, int height, int dpi,
                        const OperatingMap& map, std::string& error)
{
    return WritePictureFile(
        path, format, width, height, dpi,
        [&map](platform::Surface& dc, platform::Size sizePicture) { DrawOperatingMap(dc, sizePicture, map); },
        error);
}
