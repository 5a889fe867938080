// The generator's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/GenOptions.h"

namespace {

using gendata::Counts;

// In the last case --scale stands after the single counts and still does not override them:
// --users stays 2, while the counts not named are doubled, history from 80 to 160.
TEST(GenOptions, ScaleMultipliesTheDemoCountsAndPerFileCountsOverrideIt) {
    struct Case {
        std::vector<std::string> args;
        std::uint64_t seed;
        bool agenda;
        // The numbers stand in the order nadresy, users, fuhrady, headers, headersArc, history,
        // historyArc.
        Counts counts;
    } cases[] = {
        {{"out"}, 1, false, gendata::CountsAtScale(1)},
        {{"out", "--scale", "3", "--seed", "42"}, 42, false, gendata::CountsAtScale(3)},
        {{"--agenda", "out", "--scale", "0"}, 1, true, {}},
        {{"out", "--history", "1000000", "--nadresy", "200000"},
         1,
         false,
         {200000, 8, 60, 50, 30, 1000000, 40}},
        {{"out", "--users", "2", "--fuhrady", "0", "--headers", "4", "--headers-arc", "5", "--history-arc", "6",
          "--scale", "2"},
         1,
         false,
         {80, 2, 0, 4, 5, 160, 6}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto o = gendata::ParseGenOptions(c.args, error);
        // The result is empty on an error, and the lines below read through it.
        ASSERT_TRUE(o) << error;
        // The folder is recognised wherever it stands among the options, here also after --agenda,
        // which takes no value.
        EXPECT_EQ(o->folder, c.args[0] == "--agenda" ? c.args[1] : c.args[0]);
        EXPECT_EQ(o->world.seed, c.seed);
        EXPECT_EQ(o->agenda, c.agenda);
        const Counts& n = o->world.counts;
        // Compared as whole vectors, so a failure prints all seven counts side by side.
        EXPECT_EQ(std::vector<std::int64_t>({n.nadresy, n.users, n.fuhrady, n.headers, n.headersArc, n.history,
                                             n.historyArc}),
                  std::vector<std::int64_t>({c.counts.nadresy, c.counts.users, c.counts.fuhrady, c.counts.headers,
                                             c.counts.headersArc, c.counts.history, c.counts.historyArc}));
    }
}

TEST(GenOptions, WrongArgumentsAreRefusedWithAReason) {
    // Besides a missing or second folder and an unknown option, these cover numbers that are
    // negative, followed by other characters ("2x") or too large; none may be cut down to
    // something usable.
    const std::vector<std::vector<std::string>> cases{
        {},
        {"--scale", "2"},
        {"out", "other"},
        {"out", "--scale"},
        {"out", "--scale", "-1"},
        {"out", "--scale", "2x"},
        {"out", "--seed", "-5"},
        {"out", "--history", "-1"},
        {"out", "--records", "10"},
        {"out", "--scale", "99999999999"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(gendata::ParseGenOptions(args, error)) << testing::PrintToString(args);
        // A refusal without a reason would leave the user with nothing to go by.
        EXPECT_FALSE(error.empty()) << testing::PrintToString(args);
    }
}

} // namespace
