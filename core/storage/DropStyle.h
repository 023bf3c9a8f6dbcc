#pragma once
// How the ball server orders the balls it releases into the machine.
// Stored in the preferences as its number ("drop style").
enum TLotteryDropStyle : int {
    ldsNormal = 0,
    ldsRandom = 1,
    ldsHighestFirst = 2,
    ldsColumns = 3,
    ldsColumnsSnake = 4,
};
