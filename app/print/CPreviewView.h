#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QWidget>

#include "app/print/CPrintInfo.h"

class CPreviewPages;
class CPrintView;
class QAction;
class QMainWindow;
class QPrintPreviewWidget;
class QToolBar;

// Print preview in place of the view in the main window: the page as it
// would print, with a toolbar (print, next, previous, one or two pages, zoom
// in, zoom out, close). There is only ever page 1.
class CPreviewView : public QWidget {
    Q_OBJECT

public:
    // Prepares the job and puts the preview in the frame's client area; print
    // is what the toolbar's Print button does once the preview has closed.
    // Returns nullptr when there is no preview: the preparation was cancelled,
    // or it could not be set up ("Command failed." is then shown).
    static CPreviewView* OnFilePrintPreview(QMainWindow& frame, CPrintView& view, CPrintInfo info,
                                            CPreviewPages& pages, std::function<void()> print);

    CPreviewView(CPrintView& view, CPrintInfo info, CPreviewPages& pages, QWidget* parent = nullptr);
    ~CPreviewView() override;

    // The toolbar action of an AFX_ID_PREVIEW_* id, or nullptr.
    QAction* Action(int id) const;
    QPrintPreviewWidget* PreviewWidget() const { return m_preview; }
    int CurrentPage() const;

    // Gives the frame its view back and goes.
    void Close();

signals:
    void closed();

private:
    void CreateToolBar();
    QAction* AddAction(int id, std::function<void()> handler);
    void OnNumPage();
    void ShowNumPages();
    void OnPaintRequested(QPrinter* printer);

    CPrintView& m_view;
    CPrintInfo m_info;
    CPreviewPages& m_pages;
    QToolBar* m_toolBar = nullptr;
    QPrintPreviewWidget* m_preview = nullptr;
    std::map<int, QAction*> m_actions;

    // Set while the preview stands in the frame.
    QMainWindow* m_frame = nullptr;
    QWidget* m_chartView = nullptr;
    std::function<void()> m_print;
};
