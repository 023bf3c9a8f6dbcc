#pragma once
// The machine as the main window sets it up, in one place: the window, the
// simulator, the tests and the benchmarks take their machine from here.
#include "core/machine/MachineModel.h"
#include "core/storage/DropStyle.h"

#include <cstdint>

struct TMachineSetUp
{
    int Side = 281;                 // pixels of the square drum
    std::uint8_t BallRadius = 8;
    int InputTubes = 5;
    std::uint16_t MachineSpeed = 9; // degrees the paddles turn a frame
    int MaxNumbers = 49;
    std::uint8_t TubeExitSpeed = 35;
    int FrameMs = 100;              // the animation interval
    double Gravity = 5.0;
    bool RandomKick = false;
    bool Randomness = true;
    bool StartAtZero = false;
    bool SelectWhenDropped = false;
    std::uint16_t MinSelectionTime = 1000;
    std::uint16_t MaxSelectionTime = 5000;
    TLotteryDropStyle DropStyle = ldsNormal;
    std::uint8_t TicketColumns = 5;
};

// The main window's machine (the preferences change most of it before a pick).
inline constexpr TMachineSetUp MainWindowMachine{};

// Sets a model up; the release angle and the preferences are the caller's.
inline void ApplyMachineSetUp(TMachineModel &m, const TMachineSetUp &s)
{
    m.SetSide(s.Side);
    m.FrameMs = s.FrameMs;
    m.SetBallRadius(s.BallRadius);
    m.SetInputTubes(s.InputTubes);
    m.SetMachineSpeed(s.MachineSpeed);
    m.SetMaxNumbers(s.MaxNumbers);
    m.SetTubeExitSpeed(s.TubeExitSpeed);
    m.RandomKick = s.RandomKick;
    m.Randomness = s.Randomness;
    m.StartAtZero = s.StartAtZero;
    m.MinSelectionTime = s.MinSelectionTime;
    m.MaxSelectionTime = s.MaxSelectionTime;
    m.SelectWhenDropped = s.SelectWhenDropped;
    m.SetGravity(s.Gravity);
    m.SetDropStyle(static_cast<std::uint8_t>(s.DropStyle));
    m.SetTicketColumns(s.TicketColumns);
}
