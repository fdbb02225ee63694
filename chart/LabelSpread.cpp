#include "chart/LabelSpread.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace {

// Neighbouring labels that had to move apart, laid end to end.
struct Block {
    std::size_t first;  // into the order by ideal start
    std::size_t count;
    double wantedSum;   // over its labels: where each wants the block to start
    int length;
    int start;
};

}  // namespace

std::vector<int> SpreadLabels(const std::vector<LabelSpan>& spans, int low)
{
    std::vector<std::size_t> order(spans.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return spans[a].ideal < spans[b].ideal; });

    const auto place = [low](Block& block) {
        block.start = std::max(static_cast<int>(std::floor(block.wantedSum / block.count + 0.5)), low);
    };
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const LabelSpan& span = spans[order[i]];
        Block block{i, 1, static_cast<double>(span.ideal), span.length, 0};
        place(block);
        // Merging moves the block's start down, which can reach the one before.
        while (!blocks.empty() && blocks.back().start + blocks.back().length > block.start) {
            Block& before = blocks.back();
            // Each of the later labels wants the block to start its offset lower.
            before.wantedSum += block.wantedSum - static_cast<double>(before.length) * block.count;
            before.count += block.count;
            before.length += block.length;
            place(before);
            block = before;
            blocks.pop_back();
        }
        blocks.push_back(block);
    }

    std::vector<int> starts(spans.size());
    for (const Block& block : blocks) {
        int at = block.start;
        for (std::size_t j = block.first; j < block.first + block.count; ++j) {
            starts[order[j]] = at;
            at += spans[order[j]].length;
        }
    }
    return starts;
}

std::vector<std::optional<int>> SpreadLabelsBetween(const std::vector<LabelSpan>& spans, int low, int high)
{
    const std::vector<int> starts = SpreadLabels(spans, low);
    std::vector<std::size_t> order(spans.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return starts[a] > starts[b]; });
    std::vector<std::optional<int>> placed(spans.size());
    int limit = high;
    for (const std::size_t i : order) {
        const int start = std::min(starts[i], limit - spans[i].length);
        if (start >= low)
            placed[i] = start;
        limit = start;
    }
    return placed;
}
