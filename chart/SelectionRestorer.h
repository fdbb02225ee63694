/*
 * Selects fonts and pens into a surface and remembers what the first of each replaced, so that
 * Restore, called directly or by the destructor, can select it again. The surface is held by
 * reference and must outlive this object.
 */
#pragma once

#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Surface.h"

// Puts back what a drawing run's first font and pen selections replaced, also
// when the run is left early.
class SelectionRestorer {
public:
    explicit SelectionRestorer(platform::Surface& dc) : m_dc(dc) {}
    ~SelectionRestorer() { Restore(); }
    SelectionRestorer(const SelectionRestorer&) = delete;
    SelectionRestorer& operator=(const SelectionRestorer&) = delete;

    void SelectFont(platform::Font* font)
    {
        platform::Font* previous = m_dc.SelectObject(font);
        // A flag marks the save, so even a null previous font would count as saved.
        if (!m_fontSaved) {
            m_oldFont = previous;
            m_fontSaved = true;
        }
    }
    void SelectPen(platform::Pen* pen)
    {
        platform::Pen* previous = m_dc.SelectObject(pen);
        if (!m_penSaved) {
            m_oldPen = previous;
            m_penSaved = true;
        }
    }
    void Restore()
    {
        if (m_fontSaved)
            m_dc.SelectObject(m_oldFont);
        if (m_penSaved)
            m_dc.SelectObject(m_oldPen);
        // A second Restore then does nothing, and later selections save afresh.
        m_fontSaved = m_penSaved = false;
    }

private:
    platform::Surface& m_dc;
    platform::Font* m_oldFont = nullptr;
    platform::Pen* m_oldPen = nullptr;
    bool m_fontSaved = false;
    bool m_penSaved = false;
};
