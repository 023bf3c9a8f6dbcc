#pragma once
// The base of the tests that open the program's windows: each test gets a
// program folder of its own (a copy of the data files the windows read), the
// windows it opens are closed in an order that never leaves a dangling one,
// and the program's state of terminating is cleared before and after.
#include "app/MainWindow.h"
#include "app/PickedWindow.h"
#include "options/options.h"
#include "platform/Application.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/LotteryPrefs.h"
#include "tests/gui/app_testutil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class TWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearTerminating();
        ASSERT_TRUE(dir_.isValid());
        folder_ = UseProgramFolderCopy(dir_);
    }

    void TearDown() override
    {
        // The options dialog may be a child of the main window: it goes first.
        options_.reset();
        picked_.reset();
        window_.reset();
        SetProgramFolderOverride("");
        ClearTerminating();
    }

    // Saves the profile "uk": the defaults with fast timings (a frame every
    // millisecond, a ball every 20 to 30 ms) and the given changes.
    static void WriteProfile(const std::function<void(TLotteryPrefs &)> &change = {})
    {
        TLotteryPrefs p;
        p.Load("uk"); // no file yet: the defaults
        p.AnimationInterval = 1;
        p.MinSelectionTime = 20;
        p.MaxSelectionTime = 30;
        if (change)
            change(p);
        ASSERT_TRUE(p.Save("uk"));
    }

    QTemporaryDir dir_;
    std::string folder_;
    std::unique_ptr<Tfrm_lotora> window_;
    std::unique_ptr<Tfrm_options> options_;
    std::unique_ptr<TfrmPicked> picked_;
};
