#pragma once

#include <thread>

class QWidget;

// Gives a top-level window's buffer (the memory its widgets paint into, shared
// with the X server or the compositor) the window's size and all its pages at
// once, ahead of the paint that would otherwise make it. Page by page, the
// first paint's writes would fault each of its thousands of pages in, which on
// a virtual machine costs more than all the painting. Nothing is done for a
// buffer that already has the window's size: it has been painted.
//
// The pages come in on a thread of their own while the caller goes on (it
// draws the picture the paint will show): the X server and the window manager
// are idle then, waiting for that paint. The destructor waits for the pages,
// so the paint after it finds them all.
class WindowBufferPrefault {
public:
    explicit WindowBufferPrefault(QWidget* window);
    ~WindowBufferPrefault();
    WindowBufferPrefault(const WindowBufferPrefault&) = delete;
    WindowBufferPrefault& operator=(const WindowBufferPrefault&) = delete;

private:
    std::thread m_pages;
};
