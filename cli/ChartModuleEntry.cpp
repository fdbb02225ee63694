#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <type_traits>

#include <QFont>
#include <QGuiApplication>

#include "cli/ChartExport.h"
#include "cli/ChartModule.h"
#include "cli/MapExport.h"
#include "cli/MemoryHeadroom.h"

namespace {

// Fonts need a GUI application, the file no display: the minimal platform,
// with the system's fonts, has no window system at all (offscreen still loads
// its X11 and GL glue). Qt's own chatter (no runtime folder, ...) would bury
// our one-line errors.
bool WithGuiApplication(int& argc, char** argv, const std::function<bool()>& write, std::string& error)
try {
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "rezonix-plot: %s\n", qPrintable(message));
    });
    QGuiApplication app(argc, argv);
    // An SVG names the painter's first font on every element, text or not: the
    // generic desktop theme's, which the minimal platform, having no theme, lacks.
    QGuiApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    return write();
} catch (const std::bad_alloc&) {
    // Qt itself ran out (its font database, the application object).
    error = "not enough memory for Qt and its fonts";
    return false;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool RezonixPlotExportChart(int& argc, char** argv,
                                                                               const ChartRequest& r,
                                                                               std::string& error)
{
    const auto write = [&] { return ExportChart(r.path, r.format, r.width, r.height, r.dpi, r.content, error); };
    return WithGuiApplication(argc, argv, write, error);
}

extern "C" __attribute__((visibility("default"))) bool RezonixPlotExportMap(int& argc, char** argv,
                                                                             const MapRequest& r, std::string& error)
{
    const auto write = [&] { return ExportOperatingMap(r.path, r.format, r.width, r.height, r.dpi, r.map, error); };
    return WithGuiApplication(argc, argv, write, error);
}

// The types the front end calls through must match the definitions above.
static_assert(std::is_same_v<ChartModuleEntry, decltype(&RezonixPlotExportChart)>);
static_assert(std::is_same_v<MapModuleEntry, decltype(&RezonixPlotExportMap)>);
