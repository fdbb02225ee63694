#pragma once

class QWidget;

// Gives a top-level window's buffer (the memory its widgets paint into, shared
// with the X server or the compositor) the window's size and all its pages at
// once, ahead of the paint that would otherwise make it. Page by page, the
// first paint's writes would fault each of its thousands of pages in, which on
// a virtual machine costs more than all the painting. Nothing is done for a
// buffer that already has the window's size: it has been painted.
void PrefaultWindowBuffer(QWidget* window);
