#pragma once

#include <string>

#include <QAbstractScrollArea>
#include <QSize>

#include "params/CParametrs.h"
#include "platform/Bitmap.h"
#include "platform/DeviceCaps.h"
#include "platform/Geometry.h"
#include "platform/MemorySurface.h"

namespace platform {
class Surface;
}

// The main window's one view. It owns the off-screen picture the chart is
// drawn into, the two parameter texts and their dialog. The chart is drawn
// only when the picture is created and after the parameters change; painting
// copies the finished picture.
class CRezonixView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit CRezonixView(QWidget* parent = nullptr);
    ~CRezonixView() override;

    // Creates the picture at the client area's current size and draws it.
    void OnInitialUpdate();
    // Redraws the existing picture from the current texts, at its size.
    void DrawChart();
    // Copies the whole picture onto dc, its top-left corner on dc's origin.
    void OnDraw(platform::Surface& dc);

    // The screen's nominal resolution, in device pixels.
    platform::DeviceCaps ScreenCaps() const;

    platform::MemorySurface m_dcMem;
    platform::Bitmap m_bmpPicture;
    std::string m_strLabel;
    CParametrs m_dlgParams;
    std::string m_strRatio;
    std::string m_strQuality;
    platform::Size m_sizePicture;

public slots:
    void OnParameters();
    // Printing arrives with the printing commands.
    void OnFilePageSetup();
    void OnFilePrint();
    void OnFilePrintDirect();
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

    QSize m_totalSize;
    bool m_bDestroyed = false;
};
