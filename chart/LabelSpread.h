#pragma once

#include <optional>
#include <vector>

// Labels along one axis that must not overlap: each wants to start at `ideal`
// and takes `length` (its clearance to the next included). Returns where each
// starts, in the order given: where labels would overlap they move apart as a
// block, centred on where they want to be, so that none strays further than
// it must; no label starts below `low`.
struct LabelSpan {
    int ideal;
    int length;
};

std::vector<int> SpreadLabels(const std::vector<LabelSpan>& spans, int low);

// The same, and no label ends above `high`: the highest move down as far as
// they must, pushing those below them on. A label that would then start
// below `low` is left out (none).
std::vector<std::optional<int>> SpreadLabelsBetween(const std::vector<LabelSpan>& spans, int low, int high);
