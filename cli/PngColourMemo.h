#pragma once

#include <array>
#include <cstdint>

#include <QRgb>

// What was last found for a colour, in a small table by a hash of the colour:
// a design chart's rows change colour every few pixels among a dozen colours,
// and looking each change up in the palette costs a search and a mispredicted
// branch. A slot holds one colour at a time; two colours that share one are
// merely looked up again.
class PngColourMemo {
public:
    // True, with value, if colour was the last remembered in its slot.
    bool Find(QRgb colour, unsigned& value) const
    {
        const Slot& slot = m_slots[SlotOf(colour)];
        if (!slot.used || slot.colour != colour)
            return false;
        value = slot.value;
        return true;
    }

    void Remember(QRgb colour, unsigned value) { m_slots[SlotOf(colour)] = {colour, value, true}; }

private:
    static constexpr int kBits = 6;

    struct Slot {
        QRgb colour = 0;
        unsigned value = 0;
        bool used = false;
    };

    static std::size_t SlotOf(QRgb colour) { return static_cast<std::uint32_t>(colour * 0x9E3779B1u) >> (32 - kBits); }

    std::array<Slot, std::size_t{1} << kBits> m_slots{};
};
