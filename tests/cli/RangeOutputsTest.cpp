/*
 * Computes operating ranges in process and checks how they are put into words: each test takes the
 * shared requirements, changes what it needs, passes them with the shared tank to OperatingRangeOf
 * and compares the resulting texts with that same range object. Expected miss lines are spelled
 * out in full, so a change of wording, rounding or unit shows up here. The JSON is parsed again
 * and held against the range's own fields, and the table is searched for whole lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/RangeJson.h"
#include "cli/RangeTable.h"
#include "model/OperatingRange.h"
#include "support/RangeFixture.h"

// The operating range's table and JSON: the names its readers rely on, and every miss said with its
// corner and by how much.

namespace {

using range_fixture::kTank;

// Returned by value, so a case can alter its requirements without touching the next case's.
Requirements Fixture()
{
    return range_fixture::Requirements337To410();
}

// Keeps the order of range.misses, worded by the same MissText that the table and the JSON are
// checked against.
std::vector<std::string> Misses(const OperatingRange& range)
{
    std::vector<std::string> texts;
    for (const RangeMiss& miss : range.misses)
        texts.push_back(MissText(range, miss));
    return texts;
}

TEST(RangeOutputs, EveryMissNamesItsCornerAndByHowMuch)
{
    // change edits a fresh fixture; misses lists lines that must appear. Further misses are
    // allowed, except that an empty list demands there be none.
    struct Case {
        std::function<void(Requirements&)> change;
        std::vector<std::string> misses;
    };
    const Case cases[] = {
        {[](Requirements&) {}, {}},
        {[](Requirements& r) {
             r.fminHz = 66e3;
             r.fmaxHz = 90.6e3;
         },
         {"vin_min_full: fs 65.5 kHz below fmin 66 kHz", "vin_max_light: fs 93.1 kHz above fmax 90.6 kHz"}},
        // Close to the limit, as many digits as tell the two apart.
        {[](Requirements& r) { r.fmaxHz = 90.55e3; },
         {"vin_max_full: fs 90.58 kHz above fmax 90.55 kHz", "vin_max_light: fs 93.1 kHz above fmax 90.6 kHz"}},
        {[](Requirements& r) {
             // The current needed is 2 Coss Vin / dead time: 2 x 400 pF x 400 V / 200 ns = 1.6 A
             // at the nominal input, and 1.64 A at 410 V.
             r.deadTime = 200e-9;
             r.coss = 400e-12;
         },
         {"vin_nom_light: no ZVS: the switching current's charge covers 0.866 of the bridge node's swing (1.39 A of 1.6 A needed)",
          "vin_max_light: no ZVS: the switching current's charge covers 0.801 of the bridge node's swing (1.31 A of 1.64 A needed)"}},
        {[](Requirements& r) {
             // The gain needed goes as 1/Vin: 2.64 at 150 V becomes 2.64 x 150/500 = 0.792 at 500
             // V. One is above what the tank reaches, the other below what it still gives at g 3.
             // The headroom line asks for 1.1 x 2.64 = 2.9.
             r.vinMin = 150;
             r.vinMax = 500;
             r.light = 0.01;
         },
         {"vin_min_full: no operating point: the exact gain reaches at most 1.86, below M 2.64",
          "vin_max_light: no operating point: the exact gain is still 0.844 at g 3 (254 kHz), above M 0.792",
          "headroom: the highest exact gain with ZVS at full load is 1.86, below the 2.9 required"}},
        {[](Requirements& r) {
             // With 5 nF the need is 2 x 5 nF x 400 V / 200 ns = 20 A, and 1.61 A covers 0.0805 of
             // it. Headroom is judged at the lowest input, here set equal to the nominal one.
             r.deadTime = 200e-9;
             r.coss = 5e-9;
             r.vinMin = r.vinNom;
         },
         {"vin_nom_full: no ZVS: the switching current's charge covers 0.0805 of the bridge node's swing (1.61 A of 20 A needed)",
          "headroom: no g in 0.1-3 keeps ZVS at full load"}},
    };
    for (const Case& c : cases) {
        Requirements r = Fixture();
        c.change(r);
        const OperatingRange range = OperatingRangeOf(r, kTank);
        const std::vector<std::string> misses = Misses(range);
        for (const std::string& expected : c.misses)
            EXPECT_NE(std::find(misses.begin(), misses.end(), expected), misses.end())
                << "missing: " << expected << "\nin:\n" << RangeTable(range);
        // The loop above checks nothing for an empty list, so the case without misses needs its
        // own test.
        if (c.misses.empty()) {
            EXPECT_TRUE(misses.empty()) << RangeTable(range);
        }
        // The table's verdict says each of them.
        const std::string table = RangeTable(range);
        // Goes over the misses found, not those expected, so an extra one must be in the table
        // too. The indent and the line end make the match cover the end of the line as well.
        for (const std::string& text : misses)
            EXPECT_NE(table.find("  " + text + "\n"), std::string::npos) << text;
        EXPECT_NE(table.find(range.Meets() ? "meets the requirements" : "misses "), std::string::npos);
    }
}

TEST(RangeOutputs, JsonHasTheNamesItsReadersRelyOn)
{
    Requirements r = Fixture();
    r.vinMax = 500;
    r.light = 0.01;
    // Dead time and Coss are both set so that zvs_margin is a number wherever a corner has an
    // operating point.
    r.deadTime = 200e-9;
    r.coss = 200e-12;
    const OperatingRange range = OperatingRangeOf(r, kTank);
    const nlohmann::json doc = nlohmann::json::parse(RangeJson(range));
    for (const char* key : {"requirements", "tank", "corners", "headroom", "meets", "misses"})
        EXPECT_TRUE(doc.contains(key)) << key;
    for (const char* key : {"n", "k", "q", "z0_ohm", "lr_h", "cr_f", "lm_h", "fr_hz"})
        EXPECT_TRUE(doc["tank"][key].is_number()) << key;
    EXPECT_EQ(doc["tank"]["fr_hz"].get<double>(), range.frHz);
    ASSERT_EQ(doc["corners"].size(), 6u);
    // Order matters to readers that index corners: input voltage rising, and at each voltage full
    // load before light.
    const char* names[] = {"vin_min_full", "vin_min_light", "vin_nom_full", "vin_nom_light", "vin_max_full", "vin_max_light"};
    for (std::size_t i = 0; i < 6; ++i) {
        const nlohmann::json& c = doc["corners"][i];
        EXPECT_EQ(c["name"], names[i]);
        // A corner without an operating point keeps its keys with null values; its inputs and
        // required gain stay numbers.
        const bool found = range.corners[i].fsHz.has_value();
        for (const char* key : {"vin_v", "p_w", "m_required", "q"})
            EXPECT_TRUE(c[key].is_number()) << names[i] << " " << key;
        for (const char* key : {"g", "fs_hz", "zvs_margin", "i_rms_a", "i_off_a", "i_m_peak_a", "v_cr_peak_v", "i_sec_rms_a"})
            EXPECT_EQ(c[key].is_number(), found) << names[i] << " " << key;
        EXPECT_EQ(c["states"].is_string(), found);
        EXPECT_EQ(c["zvs"].is_boolean(), found);
        if (found) {
            // Compared exactly: the JSON must carry enough digits to give back the same double.
            EXPECT_EQ(c["fs_hz"].get<double>(), *range.corners[i].fsHz);
        }
    }
    // The light load at 500 V has none: still above M at the top.
    EXPECT_TRUE(doc["corners"][5]["fs_hz"].is_null());
    EXPECT_TRUE(doc["headroom"]["gain"].is_number());
    EXPECT_EQ(doc["headroom"]["required"].get<double>(), range.headroom.required);
    EXPECT_EQ(doc["headroom"]["met"], range.headroom.met);
    EXPECT_EQ(doc["meets"], false);
    ASSERT_EQ(doc["misses"].size(), range.misses.size());
    EXPECT_EQ(doc["misses"][0], MissText(range, range.misses[0]));
    EXPECT_TRUE(doc["requirements"]["fmin_hz"].is_null());
    EXPECT_EQ(doc["requirements"]["bridge"], "half");
}

TEST(RangeOutputs, TableHasARowPerCorner)
{
    const OperatingRange range = OperatingRangeOf(Fixture(), kTank);
    const std::string table = RangeTable(range);
    // The leading line break and the two trailing spaces tie the name to the start of a row, so a
    // mention inside a verdict line does not count.
    for (const RangeCorner& c : range.corners)
        EXPECT_NE(table.find("\n" + c.name + "  "), std::string::npos) << c.name;
    EXPECT_NE(table.find("\nheadroom "), std::string::npos);
    EXPECT_NE(table.find("verdict               meets the requirements\n"), std::string::npos) << table;
}

}  // namespace
