#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QAbstractScrollArea>
#include <QPointer>
#include <QSize>

#include "app/print/CPrintView.h"
#include "app/print/PrintServices.h"

#include "params/CParametrs.h"
#include "params/ParameterFile.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceCaps.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/MemorySurface.h"

namespace platform {
class Surface;
}
class CPreviewView;

// The main window's one view. It owns the off-screen picture the chart is
// drawn into, the two parameter texts and their dialog. The chart is drawn
// only when the picture is created and after the parameters change; painting
// copies the finished picture, and so do printing and print preview.
class CRezonixView : public QAbstractScrollArea, public CPrintView {
    Q_OBJECT

public:
    explicit CRezonixView(QWidget* parent = nullptr);
    ~CRezonixView() override;

    // Creates the picture at the client area's current size and draws it.
    void OnInitialUpdate();
    // Redraws the existing picture from the current texts, at its size.
    void DrawChart();
    // Draws the chart once on a small picture of its own and drops it, so
    // that its fonts and code are loaded before the first picture is made.
    void PrepareChart() const;
    // Copies the whole picture onto dc, its top-left corner on dc's origin.
    void OnDraw(platform::Surface& dc);

    // Whether a picture exists to paint or print: none before the first one.
    bool HasPicture() const;

    // Writes both texts to "parameters.ini" now.
    ParameterSaveResult SaveParameters();
    // Where the save at the view's destruction reports a failure. Without one
    // it is shown at once, which only a view that is not inside a window may do.
    void SetSaveFailureReport(std::function<void(const ParameterSaveResult&)> report);

    // The screen's nominal resolution, in device pixels.
    platform::DeviceCaps ScreenCaps() const;

    // Printing: the standard preparation, nothing around the job, and the
    // page drawn by OnDraw from the printable area's top-left corner.
    bool OnPreparePrinting(CPrintInfo& info) override;
    void OnBeginPrinting(QPrinter& printer, CPrintInfo& info) override;
    void OnEndPrinting(QPrinter& printer, CPrintInfo& info) override;
    void OnPrint(QPainter& page, const platform::DeviceCaps& caps, CPrintInfo& info) override;

    // Until the application gives these, the print commands do nothing.
    void SetPrintServices(PrintServices services);
    // The preview standing in the frame for this view, or nullptr.
    CPreviewView* PrintPreview() const;
    // Gives the frame its view back; at exit, before the frame goes.
    void ClosePrintPreview();

    platform::MemorySurface m_dcMem;
    platform::Bitmap m_bmpPicture;
    std::string m_strLabel;
    // Built at its first showing and kept from then on: start-up has no use for it.
    std::unique_ptr<CParametrs> m_dlgParams;
    std::string m_strRatio;
    std::string m_strQuality;
    platform::Size m_sizePicture;

public slots:
    void OnParameters();
    void OnFilePageSetup();
    // True when the page went out.
    bool OnFilePrint();
    bool OnFilePrintDirect();
    void OnFilePrintPreview();

protected:
    int OnCreate();
    void OnDestroy();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void SetScrollSizes(QSize total);
    void UpdateScrollBars();
    qreal PixelRatio() const;

    CPrintInfo NewPrintInfo() const;
    bool RunPrintJob(CPrintInfo info);

    QSize m_totalSize;
    bool m_bDestroyed = false;
    // The file read at creation was not the program's own two strings: its
    // bytes are kept beside it before it is written over.
    bool m_bParameterFileDamaged = false;
    PrintServices m_print;
    QPointer<CPreviewView> m_pPreview;
    std::function<void(const ParameterSaveResult&)> m_reportSaveFailure;
};
