#pragma once

#include <functional>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QWidget>

#include "app/print/CPrintInfo.h"
#include "app/print/CPrintView.h"
#include "app/print/PrintDialogs.h"
#include "app/print/PrintJob.h"

// Dialogs answered by the test: the Print dialog runs answerPrint (false = Cancel).
class FakePrintDialogs : public PrintDialogs {
public:
    std::function<bool(QPrinter&)> answerPrint = [](QPrinter&) { return true; };
    QString outputFile;
    int printDialogs = 0;
    int fileDialogs = 0;
    QStringList messages;

    bool ExecPrintDialog(QPrinter& printer, QWidget*) override
    {
        ++printDialogs;
        return answerPrint(printer);
    }
    bool ExecPrintSetupDialog(QPrinter& printer, QWidget*) override { return answerPrint(printer); }
    QString AskOutputFile(const QString&, QWidget*) override
    {
        ++fileDialogs;
        return outputFile;
    }
    void ShowMessage(const QString& text, QWidget*) override { messages << text; }
};

// A view whose picture is 1000 x 500 pixels standing for 2646 x 1324 units:
// red inside a one-pixel black frame, so the page shows where it lands.
class FakePrintView : public CPrintView {
public:
    static constexpr int kCx = 2646;
    static constexpr int kCy = 1324;

    QImage picture{1000, 500, QImage::Format_RGB32};
    int pagesDrawn = 0;
    bool ownerDisabledWhilePrinting = false;
    QWidget* owner = nullptr;

    FakePrintView()
    {
        picture.fill(Qt::black);
        QPainter p(&picture);
        p.fillRect(1, 1, picture.width() - 2, picture.height() - 2, Qt::red);
    }

    bool OnPreparePrinting(CPrintInfo& info) override { return PrintJob::DoPreparePrinting(info); }
    void OnBeginPrinting(QPrinter&, CPrintInfo&) override {}
    void OnEndPrinting(QPrinter&, CPrintInfo&) override {}
    void OnPrint(QPainter& page, const platform::DeviceCaps& caps, CPrintInfo&) override
    {
        ++pagesDrawn;
        if (owner)
            ownerDisabledWhilePrinting = !owner->window()->isEnabled();
        // cx x cy units at the caps' 0.1 mm per unit, from the origin.
        const int width = static_cast<int>(static_cast<long long>(kCx) * caps.horzRes / (10 * caps.horzSize));
        const int height = static_cast<int>(static_cast<long long>(kCy) * caps.vertRes / (10 * caps.vertSize));
        page.drawImage(QRect(0, 0, width, height), picture);
    }
};
