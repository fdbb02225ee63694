#include <cstdio>

#include <QGuiApplication>

#include "cli/ChartExport.h"
#include "cli/ChartModule.h"

// Fonts need a GUI application, the file no display: the offscreen platform
// draws nowhere. Qt's own chatter (no runtime folder, ...) would bury our
// one-line errors.
extern "C" __attribute__((visibility("default"))) bool RezonixPlotExportChart(int& argc, char** argv,
                                                                               const ChartRequest& request,
                                                                               std::string& error)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "rezonix-plot: %s\n", qPrintable(message));
    });
    QGuiApplication app(argc, argv);
    std::string ratio = request.ratio;
    std::string quality = request.quality;
    return ExportChart(request.path, request.format, request.width, request.height, request.dpi, ratio, quality,
                       error);
}

// The type the front end calls through must match the definition above.
static_assert(std::is_same_v<ChartModuleEntry, decltype(&RezonixPlotExportChart)>);
