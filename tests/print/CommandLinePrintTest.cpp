#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "PdfPage.h"
#include "TestQueues.h"
#include "app/print/CPrinterSettings.h"
#include "app/print/PrinterDeviceCaps.h"
#include "app/view/ScreenDeviceCaps.h"
#include "support/RunProgram.h"

// End to end on the real CUPS queues: "rezonix -p FILE" on the default "PDF"
// queue and "rezonix -pt FILE QUEUE DRIVER PORT" on "PDF" and on "PDFMargins"
// print the chart without a window, and the queue's PDF lands under $HOME/PDF,
// named after the document.
namespace {

struct CommandLineCase {
    const char* name;
    QStringList switches;  // before the file
    QStringList after;     // after the file
    QString queue;         // where it prints
};

void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLinePrint : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLinePrint, OnePageWithThePictureFromThePrintableCorner)
{
    const CommandLineCase& c = GetParam();
    QTemporaryDir work;
    // A name of its own, so that the queue's file is ours.
    const QString stem = QStringLiteral("rzx%1").arg(QRandomGenerator::global()->generate());
    const QString file = work.filePath(stem);
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));

    std::vector<std::string> args;
    for (const QString& a : c.switches + QStringList{file} + c.after)
        args.push_back(a.toStdString());
    const ProgramRun run = RunProgram(REZONIX, args, work.path().toStdString());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const QString pdf = WaitForPdf(stem);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue for " << stem.toStdString();
    EXPECT_EQ(PdfPageCount(pdf), 1);

    // The picture is the hidden frame's maximised client area, in screen pixels:
    // as wide as the screen's work area, stretched to its size in 0.1 mm.
    const QList<PdfImage> images = PdfImages(pdf);
    ASSERT_EQ(images.size(), 1);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const platform::DeviceCaps caps = ScreenDeviceCaps(screen);
    EXPECT_EQ(images[0].width, qRound(screen->availableGeometry().width() * screen->devicePixelRatio()));
    const double cx = std::round(images[0].width * caps.horzSize * 10.0 / caps.horzRes);
    const double cy = std::round(images[0].height * caps.vertSize * 10.0 / caps.vertRes);
    EXPECT_NE(images[0].encoding, QStringLiteral("jpeg"));

    // Its top-left corner on the printable area's, as the queue reports it.
    std::unique_ptr<QPrinter> printer = CPrinterSettings::CreateNamedPrinter(c.queue);
    ASSERT_NE(printer, nullptr);
    const PrinterDeviceCaps page = ReadPrinterDeviceCaps(*printer);
    const QRectF place = PdfImagePlace(pdf);
    ASSERT_FALSE(place.isEmpty());
    EXPECT_NEAR(place.left(), page.physicalOffsetX * 25.4 / page.logPixelsX, 0.15);
    EXPECT_NEAR(place.top(), page.physicalOffsetY * 25.4 / page.logPixelsY, 0.15);
    EXPECT_NEAR(place.width(), cx / 10, 0.15);
    EXPECT_NEAR(place.height(), cy / 10, 0.15);

    QFile::remove(pdf);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLinePrint,
    ::testing::Values(CommandLineCase{"Print", {QStringLiteral("-p")}, {}, QStringLiteral("PDF")},
                      CommandLineCase{"PrintTo",
                                      {QStringLiteral("/pt")},
                                      {QStringLiteral("PDF"), QStringLiteral("driver"), QStringLiteral("port")},
                                      QStringLiteral("PDF")},
                      CommandLineCase{"PrintToMargins",
                                      {QStringLiteral("/pt")},
                                      {kMarginsQueue, QStringLiteral("driver"), QStringLiteral("port")},
                                      kMarginsQueue}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

}  // namespace
