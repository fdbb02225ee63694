#pragma once

#include <span>

// Menu 128: the main window's menu bar, read top to bottom. A Popup opens a
// submenu that runs to its EndPopup; a Command outside any popup sits on the
// menu bar itself.
enum class MenuEntryKind { Popup, EndPopup, Command, Separator };

struct MenuEntry {
    MenuEntryKind kind;
    int id;            // command id; 0 for popups and separators
    const char* text;  // UTF-8; '&' marks the mnemonic, the text after '\t' is the shortcut shown
};

std::span<const MenuEntry> MainMenuEntries();
