#pragma once
// Checks of a pick's event log shared by the machine's model tests and its
// widget tests: events are written as "eject", "ball N", "finish", ...
#include "core/machine/MachineModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Adds an event to the log as the tests write it (the Stopped event, which
// always comes just before the finish, is left out).
inline void LogEvent(std::vector<std::string> &log, const TMachineEvent &e)
{
    switch (e.Kind) {
    case TMachineEvent::BallDropped: log.push_back("drop " + std::to_string(e.Ball)); break;
    case TMachineEvent::BallReactivated: log.push_back("react " + std::to_string(e.Ball)); break;
    case TMachineEvent::SelectBall: log.push_back("ball " + std::to_string(e.Ball)); break;
    case TMachineEvent::SelectSequence: log.push_back("seq " + std::to_string(e.SequenceNumber)); break;
    case TMachineEvent::SelectStart: log.push_back("start"); break;
    case TMachineEvent::SelectFinish: log.push_back("finish"); break;
    case TMachineEvent::SequenceIncomplete: log.push_back("incomplete"); break;
    case TMachineEvent::AllBallsDropped: log.push_back("all"); break;
    case TMachineEvent::BallEjected: log.push_back("eject"); break;
    case TMachineEvent::Stopped: break;
    }
}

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
