#pragma once

#include <span>

#include <QKeyCombination>

// Accelerators 128: keys that give a command while the main window is active.
// A command may have several keys; some keys give commands nothing handles.
struct AcceleratorEntry {
    QKeyCombination key;
    int id;
};

std::span<const AcceleratorEntry> MainAccelerators();

// Commands without a menu item: the edit and pane keys, and direct printing,
// which only the command line asks for.
std::span<const int> CommandsWithoutMenuItem();
