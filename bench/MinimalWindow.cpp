// The yardstick for Rezonix's start-up: about the least a Qt Widgets program
// does to show a maximised window with a menu bar, a status bar and one black
// line on white. bench-minimal-window X draws the line in column X.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QWidget>

namespace {

class LineWidget : public QWidget {
public:
    explicit LineWidget(int x) : m_x(x) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(m_x, 0, 2, height(), Qt::black);
    }

private:
    int m_x;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int x = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 416;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.setCentralWidget(new LineWidget(x));
    window.showMaximized();
    return QApplication::exec();
}
