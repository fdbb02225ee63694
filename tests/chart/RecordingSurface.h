/*
 * Stands in for a drawing surface in chart tests, keeping the calls it receives as a list that a
 * test can compare or filter. Each recording override builds an Op through Make and appends it to
 * ops, so the list keeps the order of the calls. Pen, font, viewport and position calls also go on
 * to Surface, whose current pen and position LineTo reads back to describe a line in full.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Surface.h"

// A surface that draws nothing and writes down what it is asked to do, with
// the pen in use for each line. Text is measured as (odd) 21 units a byte by
// 33 high, so truncated halves show.
class RecordingSurface : public platform::Surface {
public:
    enum class Kind { SelectPen, SelectFont, MoveTo, LineTo, PatBlt, FillSolidRect, DrawText, SetViewportOrg };

    // Fields that a kind does not use keep their defaults, so comparing two operations compares
    // only what was recorded.
    struct Op {
        Kind kind = Kind::MoveTo;
        platform::Point from;  // LineTo: the line; MoveTo, SetViewportOrg: the point
        platform::Point to;
        int penWidth = 0;
        platform::COLORREF penColor = 0;
        platform::Rect rect;   // DrawText; PatBlt as x, y, width, height
        // The string for DrawText, the face name for SelectFont.
        std::string text;
        bool operator==(const Op&) const = default;
    };

    static Op Make(Kind kind, platform::Point from = {}, platform::Point to = {})
    {
        Op op;
        op.kind = kind;
        op.from = from;
        op.to = to;
        return op;
    }

    static constexpr int kCharWidth = 21;
    static constexpr int kTextHeight = 33;

    explicit RecordingSurface(const platform::DeviceCaps& caps) : Surface(caps) {}

    std::vector<Op> ops;

    platform::Pen* SelectObject(platform::Pen* pen) override
    {
        platform::Pen* previous = Surface::SelectObject(pen);
        Op op = Make(Kind::SelectPen);
        if (pen)
            op.penWidth = pen->Width();
        ops.push_back(op);
        return previous;
    }
    platform::Font* SelectObject(platform::Font* font) override
    {
        platform::Font* previous = Surface::SelectObject(font);
        Op op = Make(Kind::SelectFont);
        if (font)
            op.text = font->Attributes().faceName;
        ops.push_back(op);
        return previous;
    }
    using Surface::SelectObject;
    platform::Point SetViewportOrg(int x, int y) override
    {
        ops.push_back(Make(Kind::SetViewportOrg, {x, y}));
        return Surface::SetViewportOrg(x, y);
    }
    platform::Point MoveTo(int x, int y) override
    {
        ops.push_back(Make(Kind::MoveTo, {x, y}));
        return Surface::MoveTo(x, y);
    }
    bool LineTo(int x, int y) override
    {
        // The start must be read before the base position moves to the end of the line.
        Op op = Make(Kind::LineTo, GetCurrentPosition(), {x, y});
        op.penWidth = GetCurrentPen()->Width();
        op.penColor = GetCurrentPen()->Color();
        ops.push_back(op);
        // Calls the base MoveTo, not the override, so the position advances without a MoveTo
        // entry: one MoveTo and two LineTo calls leave three operations, the second line starting
        // where the first ended.
        Surface::MoveTo(x, y);
        return true;
    }
    // The raster operation is not kept, so two calls that differ only in it compare equal.
    bool PatBlt(int x, int y, int width, int height, std::uint32_t) override
    {
        Op op = Make(Kind::PatBlt);
        op.rect = {x, y, width, height};
        ops.push_back(op);
        return true;
    }
    void FillSolidRect(int x, int y, int width, int height, platform::COLORREF color) override
    {
        Op op = Make(Kind::FillSolidRect);
        op.rect = {x, y, width, height};
        op.penColor = color;
        ops.push_back(op);
    }
    platform::Size GetTextExtent(const std::string& text) override
    {
        // Counts bytes, not characters: three bytes measure 63 wide, and integer halving gives 31.
        return {static_cast<int>(text.size()) * kCharWidth, kTextHeight};
    }
    int DrawText(const std::string& text, const platform::Rect& rect, unsigned) override
    {
        Op op = Make(Kind::DrawText);
        op.rect = rect;
        op.text = text;
        ops.push_back(op);
        return kTextHeight;
    }
    // Copies are refused and leave no entry in ops.
    bool BitBlt(int, int, int, int, const Surface&, int, int, std::uint32_t) override { return false; }

    std::vector<Op> Of(Kind kind) const { return OfKind(ops, kind); }

    // The operations of one kind among those written down, in order.
    static std::vector<Op> OfKind(const std::vector<Op>& written, Kind kind)
    {
        std::vector<Op> out;
        for (const Op& op : written)
            if (op.kind == kind)
                out.push_back(op);
        return out;
    }
};
