#pragma once
// Checks of a pick's event log shared by the machine's model tests and its
// widget tests: events are written as "eject", "ball N", "finish", ...
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks the ejections and reports of one pick: every report follows its own
// ejection, at most one ball rolls at a time, and the last report comes at
// once before the finish.
inline void ExpectEjectionOrder(const std::vector<std::string> &log, int balls)
{
    int ejected = 0, reported = 0;
    for (const std::string &e : log) {
        if (e == "eject") {
            // The ball before has been reported by now.
            EXPECT_EQ(reported, ejected);
            ++ejected;
        } else if (e.rfind("ball ", 0) == 0) {
            ++reported;
            EXPECT_LE(reported, ejected);
        }
    }
    EXPECT_EQ(ejected, balls);
    EXPECT_EQ(reported, balls);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), "finish");
    EXPECT_EQ(log[log.size() - 2].rfind("ball ", 0), 0u);
}

inline std::vector<int> Numbers(const std::vector<std::string> &log, const std::string &prefix)
{
    std::vector<int> out;
    for (const std::string &e : log)
        if (e.rfind(prefix, 0) == 0)
            out.push_back(std::stoi(e.substr(prefix.size())));
    return out;
}
